// Names of the event ids, as the bus writes them in its warnings.
#include "common/event_id.h"

std::string EventIDName(EventID id) {
    switch (id) {
        case EventID::UpdateScore: return "UpdateScore";
        case EventID::UpdateScoreTotal: return "UpdateScoreTotal";
        case EventID::UpdateGold: return "UpdateGold";
        case EventID::UpdateTime: return "UpdateTime";
        case EventID::UpdateLevel: return "UpdateLevel";
        case EventID::UpdateHint: return "UpdateHint";
        case EventID::UpdateSwap: return "UpdateSwap";
        case EventID::BoardShuffled: return "BoardShuffled";
    }
    return std::to_string(static_cast<std::int32_t>(id));
}
