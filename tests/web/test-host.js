// A JavaScript ad host for the page's tests, answering as the Java test host does: every call is
// recorded in window.glideMarbleHostCalls, interstitials close and rewarded videos complete a little
// later through GlideMarble.sendMessage, rewarded units report ready when they are made.
(() => {
  const calls = (window.glideMarbleHostCalls = []);
  const units = new Map();
  const answer = (handler, code, param, msg) =>
    setTimeout(() => window.GlideMarble.sendMessage("SDKManager", handler,
      JSON.stringify({ type: code, param: String(param), msg: msg })), 50);
  const init = (method, unit) => (adId, openId, param, limit) => {
    calls.push(`${method}("${adId}","${openId}",${param},${limit})`);
    units.set(param, unit);
    if (unit === "reward") answer("onAdReady", "40", param, "loaded");
    if (unit === "waterfall-reward") answer("onAdReady", "140", param, "loaded");
  };
  const record = (method) => (param) => { calls.push(`${method}(${param})`); };
  const show = (method, unit, code, done) => (param) => {
    calls.push(`${method}(${param})`);
    if (units.get(param) !== unit) answer("onAdFailed", code, param, "no such ad unit");
    else answer(done, code, param, "test host");
  };
  const host = {
    initBanner: init("initBanner", "other"),
    initInterstitialAd: init("initInterstitialAd", "interstitial"),
    initRewardVideo: init("initRewardVideo", "reward"),
    initNativeBanner: init("initNativeBanner", "other"),
    initNativeInterstitialAd: init("initNativeInterstitialAd", "native-interstitial"),
    initNativePatch: init("initNativePatch", "other"),
    initSpecAd: init("initSpecAd", "other"),
    initFullVideo: init("initFullVideo", "other"),
    initWaterFallBannerAd: init("initWaterFallBannerAd", "other"),
    initWaterFallInterstitialAd: init("initWaterFallInterstitialAd", "waterfall-interstitial"),
    initWaterFallFloatIconAd: init("initWaterFallFloatIconAd", "other"),
    initWaterFallRewardAd: init("initWaterFallRewardAd", "waterfall-reward"),
    initWaterFallPatchAd: init("initWaterFallPatchAd", "other"),
    showInterstitialAd: show("showInterstitialAd", "interstitial", "30", "onAdClose"),
    showRewardVideo: show("showRewardVideo", "reward", "40", "onAdComplete"),
    showNativeInterstitialAd: show("showNativeInterstitialAd", "native-interstitial", "61", "onAdClose"),
    showWaterFallInterstitialAd: show("showWaterFallInterstitialAd", "waterfall-interstitial", "120", "onAdClose"),
    showWaterFallRewardAd: show("showWaterFallRewardAd", "waterfall-reward", "140", "onAdComplete"),
    onQuitGame: () => { calls.push("onQuitGame()"); },
    getWaterFallSetting: (which, type) => {
      calls.push(`getWaterFallSetting(${which},${type})`);
      return (which === 0 ? "test-waterfall-adid-" : "test-waterfall-openid-") + type;
    },
  };
  for (const m of ["showBanner", "closeBanner", "showNativeBanner", "closeNativeBanner", "showNativePatch",
                   "closeNativePatch", "closeNativeInterstitialAd", "showSpecAd", "showFullVideo",
                   "showWaterFallBannerAd", "closeWaterFallBannerAd", "showWaterFallFloatIconAd",
                   "closeWaterFallFloatIconAd", "showWaterFallPatchAd", "closeWaterFallPatchAd", "jump"])
    host[m] = record(m);
  window.GlideMarbleHost = host;
})();
