/*
 * Plays a list of textures through one picture: elapsed seconds select a frame, and the picture's
 * texture is swapped when that frame holds a different one. Adding, removing or retiming frames
 * ends in updateStarts(), because advanceTime() searches the start times in ascending order and
 * totalTime() reads its sum off the last frame. Inserting or removing a frame before the current
 * one shifts _currentFrame and _currentTime together, so playback goes on at the same point of the
 * same picture. The end of a run is reported last, after the time and the texture are settled.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/Trace.h"

namespace platform {

namespace {

// Frame times are sums of 1/fps steps: without slack, twelve steps of 1/12 s can fall a hair short of 1 s.
constexpr double EPSILON = 1e-9;

std::shared_ptr<Texture> firstOf(const std::vector<std::shared_ptr<Texture>>& frames) {
    return frames.empty() ? nullptr : frames.front();
}

}  // namespace

// The base takes its copy of the first texture before the loop moves the textures out of the list.
// A rate that is zero, negative or NaN fails the comparison and becomes 12.
MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> frames, float fps)
    : Image(firstOf(frames)), _fps(fps > 0.0f ? fps : 12.0f) {
    if (frames.empty()) trace("MovieClip: made without frames; it draws nothing");
    _frames.reserve(frames.size());
    for (auto& texture : frames) _frames.push_back({std::move(texture), 1.0 / _fps, 0.0});
    updateStarts();
}

void MovieClip::checkIndex(int index, int size) const {
    if (index < 0 || index >= size)
        throw std::out_of_range("MovieClip: no frame " + std::to_string(index) + " of " + std::to_string(size));
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture, double duration) {
    addFrameAt(numFrames(), std::move(texture), duration);
}

void MovieClip::addFrameAt(int index, std::shared_ptr<Texture> texture, double duration) {
    // One more than the frame count is allowed here, so that an index equal to numFrames()
    // appends.
    checkIndex(index, numFrames() + 1);
    const bool wasEmpty = _frames.empty();
    _frames.insert(_frames.begin() + index, {std::move(texture), duration > 0.0 ? duration : 1.0 / _fps, 0.0});
    updateStarts();
    if (wasEmpty) {
        // The first frame gives the clip its size.
        setTexture(_frames.front().texture);
        readjustSize();
    } else if (index <= _currentFrame) {
        // Keep showing the same picture at the same point of it.
        ++_currentFrame;
        // With three frames of 0.1 s and the clip at 0.15 s in frame 1, inserting 0.2 s at index 0
        // gives frame 2 and 0.35 s, still 0.05 s past the frame's start.
        _currentTime += _frames[index].duration;
    }
}

void MovieClip::removeFrameAt(int index) {
    checkIndex(index, numFrames());
    const double removed = _frames[index].duration;
    _frames.erase(_frames.begin() + index);
    updateStarts();
    if (_frames.empty()) {
        _currentFrame = 0;
        _currentTime = 0.0;
        setTexture(nullptr);
        return;
    }
    if (index < _currentFrame) {
        --_currentFrame;
        _currentTime -= removed;
    } else if (index == _currentFrame) {
        // The frame that moved into the gap is shown from its start, or the new last frame if the
        // end was removed.
        setCurrentFrame(std::min(_currentFrame, numFrames() - 1));
    }
}

void MovieClip::setFrameTexture(int index, std::shared_ptr<Texture> texture) {
    checkIndex(index, numFrames());
    _frames[index].texture = std::move(texture);
    if (index == _currentFrame) setTexture(_frames[index].texture);
}

double MovieClip::frameDuration(int index) const {
    checkIndex(index, numFrames());
    return _frames[index].duration;
}

void MovieClip::setFrameDuration(int index, double seconds) {
    checkIndex(index, numFrames());
    _frames[index].duration = seconds > 0.0 ? seconds : 1.0 / _fps;
    updateStarts();
}

void MovieClip::setCurrentFrame(int index) {
    if (_frames.empty()) return;
    showFrame(std::clamp(index, 0, numFrames() - 1));
    _currentTime = _frames[_currentFrame].start;
}

void MovieClip::setFps(float fps) {
    if (!(fps > 0.0f)) return;
    const double factor = static_cast<double>(_fps) / fps;
    _fps = fps;
    for (Frame& f : _frames) f.duration *= factor;
    // The position scales with the durations, so the clip stays at the same fraction of the same
    // frame.
    _currentTime *= factor;
    updateStarts();
}

double MovieClip::totalTime() const { return _frames.empty() ? 0.0 : _frames.back().start + _frames.back().duration; }

void MovieClip::play() {
    if (isComplete()) setCurrentFrame(0);
    _playing = true;
}

void MovieClip::pause() { _playing = false; }

void MovieClip::stop() {
    _playing = false;
    setCurrentFrame(0);
}

bool MovieClip::isPlaying() const { return _playing && !isComplete(); }

// The answer depends on the loop flag, so turning looping on makes a finished clip playable again
// without moving its time.
bool MovieClip::isComplete() const { return !_loop && !_frames.empty() && _currentTime >= totalTime() - EPSILON; }

void MovieClip::advanceTime(double seconds) {
    if (!_playing || !(seconds > 0.0) || _frames.empty() || isComplete()) return;
    const double total = totalTime();
    _currentTime += seconds;
    bool ended = false;
    if (_currentTime >= total - EPSILON) {
        ended = true;
        // One report per call, however many runs a long step covers.
        _currentTime = _loop ? std::fmod(_currentTime, total) : total;
        // A remainder within the slack of the total counts as the start of the next run, not as
        // its last frame.
        if (_loop && _currentTime >= total - EPSILON) _currentTime = 0.0;
    }
    int frame = numFrames() - 1;
    if (_currentTime < total - EPSILON) {
        // Finds the first frame starting after the time and steps back one. Three frames at 12 fps
        // last 0.25 s; a step of 0.6 s from 0 leaves 0.1 s, the first later start is 0.167 s, so
        // frame 1 shows.
        auto after = std::upper_bound(_frames.begin(), _frames.end(), _currentTime + EPSILON,
                                      [](double t, const Frame& f) { return t < f.start; });
        frame = static_cast<int>(after - _frames.begin()) - 1;
    }
    showFrame(std::max(frame, 0));
    // Nothing may touch the clip after this call, since a listener may have destroyed it.
    if (ended) onComplete.dispatch();
}

void MovieClip::showFrame(int index) {
    _currentFrame = index;
    if (_frames[index].texture != texture()) setTexture(_frames[index].texture);
}

void MovieClip::updateStarts() {
    double start = 0.0;
    for (Frame& f : _frames) {
        f.start = start;
        start += f.duration;
    }
}

void MovieClip::dispose() {
    onComplete.removeAll();
    Image::dispose();
}

}  // namespace platform
