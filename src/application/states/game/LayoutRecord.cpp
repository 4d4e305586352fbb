/*
 * Turns a placement record into ordered JSON, with isStanding() choosing which coordinate keys are
 * written, so unused coordinates stay out.
 */
#include "application/states/game/LayoutRecord.h"

nlohmann::ordered_json LayoutRecord::toJson() const {
    nlohmann::ordered_json record;
    record["id"] = id;
    record["type"] = type;
    record["x"] = x;
    if (isStanding()) {
        record["yPos"] = yPos;
        record["zPos"] = zPos;
    } else {
        record["y"] = y;
    }
    record["scale"] = scale;
    return record;
}
