// A Java host SDK object for desktop runs and tests: it implements every advertising method of the
// Android host, records each call, and answers the way the Android host does, from a thread of its own.
package com.glidemarble.testhost;

import com.glidemarble.player.GamePlayer;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

public final class TestAdHost {
    private enum Unit { INTERSTITIAL, NATIVE_INTERSTITIAL, WATERFALL_INTERSTITIAL, REWARD, WATERFALL_REWARD, OTHER }

    private static final class Report {
        final String handler;
        final String json;

        Report(String handler, String json) {
            this.handler = handler;
            this.json = json;
        }
    }

    private final ScheduledExecutorService sender = Executors.newSingleThreadScheduledExecutor(r -> {
        Thread t = new Thread(r, "test-ad-host-sender");
        t.setDaemon(true);
        return t;
    });
    private final List<String> calls = new ArrayList<>();
    private final List<Report> held = new ArrayList<>();
    private final Map<Integer, Unit> units = new HashMap<>();
    // Milliseconds from a call to its report; below 0 reports wait for flush(), so tests decide when.
    private int answerDelayMs = -1;
    private int failPercent = 0;
    private long shows = 0;
    private String throwIn = "";
    private volatile String lastSenderThread = "";
    private boolean recording = true;

    // --- what tests and the desktop run control -------------------------------------------------------

    public synchronized void reset() {
        calls.clear();
        held.clear();
        units.clear();
        answerDelayMs = -1;
        failPercent = 0;
        shows = 0;
        throwIn = "";
        recording = true;
    }

    // Off for benchmarks, whose millions of calls would only fill the record.
    public synchronized void setRecording(boolean on) { recording = on; }

    public synchronized void setAnswerDelayMs(int ms) { answerDelayMs = ms; }

    // Share of interstitial and rewarded shows that fail, spread evenly (25: every fourth).
    public synchronized void setFailPercent(int percent) { failPercent = Math.max(0, Math.min(100, percent)); }

    // The named host method throws instead of answering, as a broken SDK would.
    public synchronized void setThrowIn(String method) { throwIn = method; }

    public synchronized String calls() { return String.join("\n", calls); }

    public synchronized void clearCalls() { calls.clear(); }

    public String lastSenderThread() { return lastSenderThread; }

    // Sends every held report from the sender thread and returns once they have all been handed over.
    public void flush() {
        List<Report> out;
        synchronized (this) {
            out = new ArrayList<>(held);
            held.clear();
        }
        CountDownLatch done = new CountDownLatch(1);
        sender.execute(() -> {
            for (Report r : out) deliver(r);
            done.countDown();
        });
        try {
            done.await(30, TimeUnit.SECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    // --- the host methods ----------------------------------------------------------------------------

    public void initBanner(String adId, String openId, int param, int limit) { init("initBanner", adId, openId, param, limit, Unit.OTHER); }
    public void initInterstitialAd(String adId, String openId, int param, int limit) { init("initInterstitialAd", adId, openId, param, limit, Unit.INTERSTITIAL); }
    public void initRewardVideo(String adId, String openId, int param, int limit) { init("initRewardVideo", adId, openId, param, limit, Unit.REWARD); }
    public void initNativeBanner(String adId, String openId, int param, int limit) { init("initNativeBanner", adId, openId, param, limit, Unit.OTHER); }
    public void initNativeInterstitialAd(String adId, String openId, int param, int limit) { init("initNativeInterstitialAd", adId, openId, param, limit, Unit.NATIVE_INTERSTITIAL); }
    public void initNativePatch(String adId, String openId, int param, int limit) { init("initNativePatch", adId, openId, param, limit, Unit.OTHER); }
    public void initSpecAd(String adId, String openId, int param, int limit) { init("initSpecAd", adId, openId, param, limit, Unit.OTHER); }
    public void initFullVideo(String adId, String openId, int param, int limit) { init("initFullVideo", adId, openId, param, limit, Unit.OTHER); }
    public void initWaterFallBannerAd(String adId, String openId, int param, int limit) { init("initWaterFallBannerAd", adId, openId, param, limit, Unit.OTHER); }
    public void initWaterFallInterstitialAd(String adId, String openId, int param, int limit) { init("initWaterFallInterstitialAd", adId, openId, param, limit, Unit.WATERFALL_INTERSTITIAL); }
    public void initWaterFallFloatIconAd(String adId, String openId, int param, int limit) { init("initWaterFallFloatIconAd", adId, openId, param, limit, Unit.OTHER); }
    public void initWaterFallRewardAd(String adId, String openId, int param, int limit) { init("initWaterFallRewardAd", adId, openId, param, limit, Unit.WATERFALL_REWARD); }
    public void initWaterFallPatchAd(String adId, String openId, int param, int limit) { init("initWaterFallPatchAd", adId, openId, param, limit, Unit.OTHER); }

    public void showBanner(int param) { record("showBanner", param); }
    public void closeBanner(int param) { record("closeBanner", param); }
    public void showInterstitialAd(int param) { show("showInterstitialAd", param, Unit.INTERSTITIAL, "30", "onAdClose"); }
    public void showRewardVideo(int param) { show("showRewardVideo", param, Unit.REWARD, "40", "onAdComplete"); }
    public void showNativeBanner(int param) { record("showNativeBanner", param); }
    public void closeNativeBanner(int param) { record("closeNativeBanner", param); }
    public void showNativePatch(int param) { record("showNativePatch", param); }
    public void closeNativePatch(int param) { record("closeNativePatch", param); }
    public void showNativeInterstitialAd(int param) { show("showNativeInterstitialAd", param, Unit.NATIVE_INTERSTITIAL, "61", "onAdClose"); }
    public void closeNativeInterstitialAd(int param) { record("closeNativeInterstitialAd", param); }
    public void showSpecAd(int param) { record("showSpecAd", param); }
    public void showFullVideo(int param) { record("showFullVideo", param); }
    public void showWaterFallBannerAd(int param) { record("showWaterFallBannerAd", param); }
    public void closeWaterFallBannerAd(int param) { record("closeWaterFallBannerAd", param); }
    public void showWaterFallInterstitialAd(int param) { show("showWaterFallInterstitialAd", param, Unit.WATERFALL_INTERSTITIAL, "120", "onAdClose"); }
    public void showWaterFallRewardAd(int param) { show("showWaterFallRewardAd", param, Unit.WATERFALL_REWARD, "140", "onAdComplete"); }
    public void showWaterFallFloatIconAd(int param) { record("showWaterFallFloatIconAd", param); }
    public void closeWaterFallFloatIconAd(int param) { record("closeWaterFallFloatIconAd", param); }
    public void showWaterFallPatchAd(int param) { record("showWaterFallPatchAd", param); }
    public void closeWaterFallPatchAd(int param) { record("closeWaterFallPatchAd", param); }

    public synchronized void onQuitGame() {
        calls.add("onQuitGame()");
        maybeThrow("onQuitGame");
    }

    public void jump(int kind) { record("jump", kind); }

    public synchronized String getWaterFallSetting(int which, int type) {
        calls.add("getWaterFallSetting(" + which + "," + type + ")");
        maybeThrow("getWaterFallSetting");
        return (which == 0 ? "test-waterfall-adid-" : "test-waterfall-openid-") + type;
    }

    // --- answering ------------------------------------------------------------------------------------

    private synchronized void init(String method, String adId, String openId, int param, int limit, Unit unit) {
        if (recording) calls.add(method + "(\"" + adId + "\",\"" + openId + "\"," + param + "," + limit + ")");
        maybeThrow(method);
        units.put(param, unit);
        if (unit == Unit.REWARD) answer("onAdReady", "40", param, "loaded");
        if (unit == Unit.WATERFALL_REWARD) answer("onAdReady", "140", param, "loaded");
    }

    private synchronized void record(String method, int param) {
        if (recording) calls.add(method + "(" + param + ")");
        maybeThrow(method);
    }

    private synchronized void show(String method, int param, Unit unit, String code, String doneHandler) {
        record(method, param);
        if (units.get(param) != unit) {
            answer("onAdFailed", code, param, "no such ad unit");
            return;
        }
        ++shows;
        boolean fails = (shows * failPercent) / 100 > ((shows - 1) * failPercent) / 100;
        if (fails) answer("onAdFailed", code, param, "no fill");
        else answer(doneHandler, code, param, "test host");
    }

    private void maybeThrow(String method) {
        if (method.equals(throwIn)) throw new IllegalStateException("test host refuses " + method);
    }

    private void answer(String handler, String code, int param, String msg) {
        Report r = new Report(handler, "{\"type\":\"" + code + "\",\"param\":\"" + param + "\",\"msg\":\"" + msg + "\"}");
        if (answerDelayMs < 0) held.add(r);
        else sender.schedule(() -> deliver(r), answerDelayMs, TimeUnit.MILLISECONDS);
    }

    private void deliver(Report r) {
        lastSenderThread = Thread.currentThread().getName();
        GamePlayer.sendMessage("SDKManager", r.handler, r.json);
    }
}
