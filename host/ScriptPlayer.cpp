#include "host/ScriptPlayer.h"

namespace host {

void ScriptPlayer::step(ScriptTarget& target) {
    touchUsed_.reset();
    sampleUsed_ = false;
    playFrame(target);
    ++frame_;
}

bool ScriptPlayer::finished() const {
    return quit_ || (next_ == script_.commands.size() && !running_ && frame_ >= resumeFrame_);
}

int ScriptPlayer::nextLine() const {
    return next_ < script_.commands.size() ? script_.commands[next_].line : 0;
}

void ScriptPlayer::playFrame(ScriptTarget& target) {
    if (quit_ || frame_ < resumeFrame_) {
        return;
    }
    if (running_ && !advanceRunning(target)) {
        return;
    }
    while (next_ < script_.commands.size() && !quit_) {
        const Command& command = script_.commands[next_];
        if (!channelFree(command)) {
            return;
        }
        ++next_;
        start(command, target);
        if (frame_ < resumeFrame_ || running_) {
            return;
        }
    }
}

// False when the command's first event would be the second one this frame on
// its touch id or on the accelerometer.
bool ScriptPlayer::channelFree(const Command& command) const {
    switch (command.kind) {
        case CommandKind::Tap:
        case CommandKind::Down:
        case CommandKind::Move:
        case CommandKind::Up:
        case CommandKind::Drag:
            return !touchUsed_.test(size_t(command.touchId));
        case CommandKind::Shake:
            return !sampleUsed_;
        default:
            return true;
    }
}

// Plays the first frame of a command; commands that last longer become running_.
void ScriptPlayer::start(const Command& command, ScriptTarget& target) {
    switch (command.kind) {
        case CommandKind::Wait:
        case CommandKind::Hold:
            resumeFrame_ = frame_ + command.frames;
            holding_ = command.kind == CommandKind::Hold;
            return;
        case CommandKind::Tap:
        case CommandKind::Drag:
            touch(target, CommandKind::Down, command.touchId, command.point);
            beginRunning();
            return;
        case CommandKind::Down:
        case CommandKind::Move:
        case CommandKind::Up:
            touch(target, command.kind, command.touchId, command.point);
            return;
        case CommandKind::Key:
            target.keyPress(command.keyCode);
            target.keyRelease(command.keyCode);
            return;
        case CommandKind::Shake:
            sample(target, 0);
            if (command.frames > 1) {
                beginRunning();
            }
            return;
        case CommandKind::Background:
            target.background();
            return;
        case CommandKind::Foreground:
            target.foreground();
            return;
        case CommandKind::Screenshot:
            target.screenshot(command.name);
            return;
        case CommandKind::Quit:
            quit_ = true;
            target.quit();
            return;
        case CommandKind::AnswerGate:
            target.answerGate();
            return;
    }
}

// Plays the next frame of the running command; true when it has ended, so the
// following commands may start in this frame.
bool ScriptPlayer::advanceRunning(ScriptTarget& target) {
    const Command& command = script_.commands[*running_];
    int progress = ++progress_;
    bool done = true;
    switch (command.kind) {
        case CommandKind::Tap:
            touch(target, CommandKind::Up, command.touchId, command.point);
            break;
        case CommandKind::Drag:
            if (progress < command.frames) {
                float t = float(progress) / float(command.frames);
                touch(target, CommandKind::Move, command.touchId,
                      command.point + (command.end - command.point) * t);
                done = false;
            } else if (progress == command.frames) {
                // Exactly the end point, free of rounding in the line above.
                touch(target, CommandKind::Move, command.touchId, command.end);
                done = false;
            } else {
                touch(target, CommandKind::Up, command.touchId, command.end);
            }
            break;
        case CommandKind::Shake:
            sample(target, progress);
            done = progress + 1 >= command.frames;
            break;
        default:
            break;
    }
    if (done) {
        running_.reset();
    }
    return done;
}

// Marks the command just started (the one before next_) as spreading over frames.
void ScriptPlayer::beginRunning() {
    running_ = next_ - 1;
    progress_ = 0;
}

void ScriptPlayer::touch(ScriptTarget& target, CommandKind kind, int id, engine::Vec2 point) {
    touchUsed_.set(size_t(id));
    if (kind == CommandKind::Down) {
        target.touchDown(id, point);
    } else if (kind == CommandKind::Move) {
        target.touchMove(id, point);
    } else {
        target.touchUp(id, point);
    }
}

// Sample `index` of a shake: 1 g sideways, the sign alternating from +1.
void ScriptPlayer::sample(ScriptTarget& target, int index) {
    sampleUsed_ = true;
    target.acceleration(index % 2 == 0 ? 1.f : -1.f, 0.f, 0.f);
}

}  // namespace host
