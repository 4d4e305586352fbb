#pragma once

#include <string>

#include "platform/sound/SoundManager.h"

// A group of the sound manager made under a given id, at the manager's default group volume.
class NamedSoundGroup final {
public:
    NamedSoundGroup(platform::SoundManager& manager, std::string id) : _id(std::move(id)) {
        if (!manager.hasGroup(_id)) manager.addGroup(_id);
    }
    const std::string& id() const { return _id; }

private:
    std::string _id;
};
