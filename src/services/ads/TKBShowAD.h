// The placement rule made from an ad-unit record, the kind mapping, and the pairing records that name rules.
#pragma once

#include "services/ads/AdData.h"
#include "services/ads/TKBType.h"

#include <string>

// What one placement key does and how it is paced. The manager keeps master rules and hands out copies;
// every property may be changed on a copy.
class TKBShowAD {
public:
    TKBType::ShowAdType showAdType = TKBType::ShowAdType::showBanner;
    std::string key;
    bool isFirst = true;
    bool isInterval = false;
    int interval = 0;
    bool stopInterval = false;
    int param = 0;
    bool isPause = false;
    bool isCD = false;
    int CDTime = 0;
    bool stopCDTime = false;
    bool isDealyTime = false;
    int delayTime = 0;
    bool isRefresh = false;
    int refreshTime = 0;
    bool isRemoveKey = false;
    std::string removeKey;
    bool isBannerRefreshForScene = false;
    std::string sceneName;
    bool isClose = false;

    // The show rule (isClose false) or the close rule of a record. A close rule of a refreshing record
    // stops the refresh of the record's show key.
    static TKBShowAD FromRecord(const AdData& ad, bool isClose);
};

class TKBEditorTools {
public:
    // The operation of a record kind: `type` 1 the show rule's, anything else the close rule's. A kind
    // outside the enumeration gives showBanner.
    static TKBType::ShowAdType GetTyep(TKBType::InitAdType initType, int type);
};

namespace TKBType {

// Pairing records declared for the configuration tools; nothing in the module reads them.
struct CallType {
    std::string key;
    TKBShowAD call;
};
struct ShowAdParam {
    std::string key;
    TKBShowAD showAdParam;
};

}  // namespace TKBType
