#pragma once

#include <QString>

#include <optional>

// What the bar under the transcript shows.
struct Bottom {
    enum class Kind {
        none,     // no bar
        action,   // a sentence and one button that runs performBottomAction()
        composer, // the reply bar
    };

    Kind kind = Kind::none;
    QString text;                  // the sentence of `action`; empty otherwise
    std::optional<QString> button; // the button title of `action`; none otherwise

    static Bottom none() { return {}; }
    static Bottom composer() { return {Kind::composer, {}, std::nullopt}; }
    static Bottom action(QString text, QString button) { return {Kind::action, std::move(text), std::move(button)}; }

    bool operator==(const Bottom &) const = default;
};
