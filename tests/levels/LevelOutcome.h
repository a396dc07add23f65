#pragma once

#include "GameScene.h"
#include "ModalLayer4GameOver.h"
#include "ModalLayer4GameWin.h"
#include "engine/audio/SilentAudio.h"

#include <string>
#include <vector>

// What a player sees at the end of a level and what the audio engine was asked to do.

// The texts of the dialogs of one kind ("win" or "over") shown over the level, in the order they came.
inline std::vector<std::string> dialogTexts(GameScene* level, const std::string& kind) {
    std::vector<std::string> texts;
    if (!level) {
        return texts;
    }
    for (engine::Node* child : level->getChildren()) {
        if (auto* win = dynamic_cast<ModalLayer4GameWin*>(child); win && kind == "win") {
            texts.push_back(win->getMessageLabel()->getString());
        }
        if (auto* over = dynamic_cast<ModalLayer4GameOver*>(child); over && kind == "over") {
            texts.push_back(over->getMessageLabel()->getString());
        }
    }
    return texts;
}

// Ids of the effects started from the file (0 for a play that started nothing).
inline std::vector<unsigned> effectIdsPlayed(const engine::SilentAudio& audio, const std::string& file) {
    std::vector<unsigned> ids;
    for (const engine::AudioEvent& call : audio.calls()) {
        if (call.channel == engine::AudioEvent::Channel::Effect && call.op == engine::AudioEvent::Op::Play &&
            call.file == file) {
            ids.push_back(call.id);
        }
    }
    return ids;
}

// Ids that single-effect stops were asked for, repeats included.
inline std::vector<unsigned> effectIdsStopped(const engine::SilentAudio& audio) {
    std::vector<unsigned> ids;
    for (const engine::AudioEvent& call : audio.calls()) {
        if (call.channel == engine::AudioEvent::Channel::Effect && call.op == engine::AudioEvent::Op::Stop) {
            ids.push_back(call.id);
        }
    }
    return ids;
}

inline int timesPlayed(const engine::SilentAudio& audio, const std::string& file) {
    return static_cast<int>(effectIdsPlayed(audio, file).size());
}
