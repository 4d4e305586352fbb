#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Trace.h"

// One variable of a page view, e.g. {"prop22", 3}.
struct TrackingVariable final {
    std::string param;
    std::variant<std::string, int> value;

    std::string valueText() const {
        if (const auto* text = std::get_if<std::string>(&value)) return *text;
        return std::to_string(std::get<int>(value));
    }
};

// The analytics wrapper's interface and its vocabulary of pages and variables. The base only traces; the real
// sender overrides trackPage and trackPageinteraction, and runs its own configuration in its constructor (a
// virtual call from this constructor would not reach it).
class AbstractTracking {
public:
    static constexpr const char* TRACK_GAME = "prop21";
    static constexpr const char* LEVEL = "prop22";
    static constexpr const char* PLAYERS = "prop39";
    static constexpr const char* GARDEROBEN = "prop20";
    static constexpr const char* HUSBILEN = "prop25";

    static constexpr const char* P_OPEN = "open-application";
    static constexpr const char* P_START = "startpage";
    static constexpr const char* P_PARENTS = "parentspage";
    static constexpr const char* P_CALENDER = "calender";
    static constexpr const char* P_CHARACTER = "character";
    static constexpr const char* P_GAME = "game";
    static constexpr const char* P_CARAVAN = "caravan";

    static constexpr const char* VAL_RENSA = "rensa";
    static constexpr const char* VAL_FOTO = "foto";
    static constexpr const char* VAL_HAIRMENU = "hairmenu";
    static constexpr const char* VAL_COLORMENU = "colormenu";
    static constexpr const char* VAL_CLOTHESMENU = "clothesmenu";
    static constexpr const char* VAL_MOODMENU = "moodmenu";

    AbstractTracking() : propNames{{TRACK_GAME, "TrackGame"}, {LEVEL, "Level"}} {}
    virtual ~AbstractTracking() = default;
    AbstractTracking(const AbstractTracking&) = delete;
    AbstractTracking& operator=(const AbstractTracking&) = delete;

    // A plain tracker that only traces; the game installs the real one in GameConstants instead.
    static AbstractTracking& getInstance() {
        static AbstractTracking instance;
        return instance;
    }

    virtual void trackPage(const std::string& page, const std::vector<TrackingVariable>& params = {}) {
        platform::traceValues("AbstractTracking:trackPage", page, params.size());
    }

    void trackStartGame() { trackPageinteraction(TRACK_GAME, "startgame"); }
    void trackEndGame() { trackPageinteraction(TRACK_GAME, "endgame"); }
    void trackLevel(int n) { trackPageinteraction(LEVEL, std::to_string(n)); }
    void trackPlayers(int n) { trackPageinteraction(PLAYERS, std::to_string(n)); }

    // Variable -> link name of custom link events.
    std::map<std::string, std::string> propNames;

protected:
    virtual void config() { platform::trace("AbstractTracking:config"); }
    virtual void trackPageinteraction(const std::string& param, const std::string& value) {
        platform::traceValues("AbstractTracking:trackPageinteraction", param, value);
    }
};
