#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Button;
class Image;
class TextField;
class Texture;
class TweenEngine;
}  // namespace platform

// The board that swings in above a house: day number, three stars for the share of the level's items owned and
// the count out of the total. New content waits for the next swing-in; a tap on it bubbles as "triggered".
class HouseInfo final : public platform::Sprite {
public:
    static constexpr const char* FONT = "Populaire";

    HouseInfo(platform::TweenEngine& tweens, std::shared_ptr<platform::Texture> board,
              std::shared_ptr<platform::Texture> starOutlined, std::shared_ptr<platform::Texture> starFilled);
    ~HouseInfo() override;

    void update(int id, int progress, int total, float x);
    void show();
    void hide();

    int id = -1;
    bool isShowing = false;

    // What the board shows now, and what the next swing-in will show.
    const std::string& dayText() const;
    const std::string& countText() const;
    const std::string& pendingDay() const { return _day; }
    const std::string& pendingCount() const { return _count; }
    int filledStars() const;
    platform::Sprite& board() { return *_board; }
    platform::Button& button() { return *_button; }

private:
    void swingIn();

    platform::TweenEngine& _tweens;
    std::shared_ptr<platform::Texture> _starOutlined;
    std::shared_ptr<platform::Texture> _starFilled;
    std::shared_ptr<platform::Sprite> _board;
    std::shared_ptr<platform::Button> _button;
    std::shared_ptr<platform::TextField> _dayField;
    std::shared_ptr<platform::TextField> _countField;
    std::array<std::shared_ptr<platform::Image>, 3> _stars;
    std::string _day = "0";
    std::string _count = "(0/0)";
    float _pendingX = 0.0f;
    // A swing-in waiting for the swing-out to end.
    bool _swingInPending = false;
};
