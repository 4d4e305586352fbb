/*
 * Swings a sign in and out about a point below it. update() stores the day, count and position for
 * later, and swingIn() puts them on the board while it is turned away and transparent. show() and
 * hide() may come at any time: a show() during the swing-out is remembered and carried out when
 * that tween ends, and a further hide() cancels it.
 */
#include "application/states/calendar/HouseInfo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/tween/TweenEngine.h"

namespace {
constexpr float TEXT_WIDTH = 45.0f;
constexpr float DAY_HEIGHT = 48.0f;
constexpr float DAY_SIZE = 36.0f;
constexpr float DAY_Y = 4.0f;
constexpr float STAR_Y = DAY_Y + 50.0f;
constexpr float STAR_GAP = 2.0f;
constexpr float COUNT_HEIGHT = 20.0f;
constexpr float COUNT_SIZE = 13.0f;
// The sign's origin lies this far below the board's bottom edge; the board swings about it.
constexpr float HANG = 33.0f;
constexpr float HALF_PI = static_cast<float>(std::numbers::pi / 2.0);
}  // namespace

HouseInfo::HouseInfo(platform::TweenEngine& tweens, std::shared_ptr<platform::Texture> board,
                     std::shared_ptr<platform::Texture> starOutlined, std::shared_ptr<platform::Texture> starFilled)
    : _tweens(tweens), _starOutlined(std::move(starOutlined)), _starFilled(std::move(starFilled)) {
    _board = std::make_shared<platform::Sprite>();
    _button = std::make_shared<platform::Button>(board, board);
    _button->setName("houseInfoBoard");
    _board->addChild(_button);
    const float boardWidth = board ? board->width() : 0.0f;

    _dayField = std::make_shared<platform::TextField>(TEXT_WIDTH, DAY_HEIGHT, "0", FONT, DAY_SIZE);
    _dayField->setPosition((boardWidth - TEXT_WIDTH) / 2.0f, DAY_Y);
    _dayField->setTouchable(false);
    _board->addChild(_dayField);

    const float starWidth = _starOutlined ? _starOutlined->width() : 0.0f;
    const float starHeight = _starOutlined ? _starOutlined->height() : 0.0f;
    // Centres the row of three stars; the 4 is the two gaps between them, and the half width is
    // added because each star is placed by its centre. A board 100 wide with stars 20 wide gives
    // 18 + 10 = 28, so the centres are at 28, 50 and 72.
    const float s = std::trunc(std::trunc((boardWidth - (3.0f * starWidth + 4.0f)) / 2.0f) + starWidth / 2.0f);
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        auto star = std::make_shared<platform::Image>(_starOutlined);
        star->alignPivot();
        star->setPosition(s + static_cast<float>(i) * (starWidth + STAR_GAP), STAR_Y);
        star->setTouchable(false);
        _board->addChild(star);
        _stars[i] = star;
    }

    _countField = std::make_shared<platform::TextField>(TEXT_WIDTH, COUNT_HEIGHT, "(0/0)", FONT, COUNT_SIZE);
    _countField->setPosition((boardWidth - TEXT_WIDTH) / 2.0f, STAR_Y + starHeight - 2.0f);
    _countField->setTouchable(false);
    _board->addChild(_countField);

    platform::Rectangle bounds = _board->localBounds();
    // Puts the turning point under the middle of the board, measured after all its children are
    // added.
    _board->setPivot(bounds.width / 2.0f, bounds.height + HANG);
    _board->setAlpha(0.0f);
    _board->flatten();
    addChild(_board);
}

HouseInfo::~HouseInfo() = default;

const std::string& HouseInfo::dayText() const { return _dayField->text(); }
const std::string& HouseInfo::countText() const { return _countField->text(); }

int HouseInfo::filledStars() const {
    // Compares textures, which update() swaps at once, so this can be ahead of the day and count
    // texts until the next swing-in.
    return static_cast<int>(std::count_if(_stars.begin(), _stars.end(),
                                          [this](const auto& star) { return star->texture() == _starFilled; }));
}

void HouseInfo::update(int newId, int progress, int total, float x) {
    id = newId;
    _day = std::to_string(newId + 1);
    // Progress is capped for display: 7 of 5 reads "(5/5)". The day is one more than the id, which
    // counts from 0.
    _count = "(" + std::to_string(std::min(progress, total)) + "/" + std::to_string(total) + ")";
    _pendingX = x;
    // The stars stand for at least one item, half of them and all of them. With a total of 5 the
    // second needs 3, since 2 is below 2.5.
    const bool filled[3] = {progress >= 1, progress >= total * 0.5, progress >= total};
    for (std::size_t i = 0; i < _stars.size(); ++i) _stars[i]->setTexture(filled[i] ? _starFilled : _starOutlined);
}

void HouseInfo::show() {
    if (isShowing) return;
    isShowing = true;
    // isShowing was false, so a tween still running here is the swing-out; starting now would make
    // the board jump.
    if (_tweens.isTweening(_board.get())) {
        _swingInPending = true;
        return;
    }
    swingIn();
}

void HouseInfo::hide() {
    if (!isShowing) return;
    isShowing = false;
    // Drops a swing-in still waiting from an earlier show(), or the board would come back after
    // being hidden.
    _swingInPending = false;
    _tweens.to(_board.get(), 0.5, {platform::tweens::alpha(_board, 0.0f), platform::tweens::rotation(_board, HALF_PI)},
               {.ease = platform::Ease::QuartIn, .onComplete = [this] {
                    if (!_swingInPending) return;
                    _swingInPending = false;
                    swingIn();
                }});
}

void HouseInfo::swingIn() {
    // Position and texts are read only now, so an update() made while waiting still counts.
    setX(_pendingX);
    _board->unflatten();
    _dayField->setText(_day);
    _countField->setText(_count);
    // Enters from -90 degrees, though hide() leaves at +90, so the board always turns the same
    // way.
    _board->setRotation(-HALF_PI);
    _board->setAlpha(0.0f);
    _board->flatten();
    _tweens.to(_board.get(), 1.0, {platform::tweens::alpha(_board, 1.0f), platform::tweens::rotation(_board, 0.0f)},
               {.ease = platform::Ease::ElasticOut});
}
