// SPDX-License-Identifier: GPL-3.0-or-later
// How the window's messages reach a screen reader: accessible objects that draw nothing, a
// status bar of the window holding a notification whose one label carries the last message.
// Orca 43 speaks a notification when it is shown, and, inside a status bar, without calling it
// one; it shows the notification's labels on the braille display for a moment and keeps them in
// its list of notifications. The label's text is the message, in Russian.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace aquastrel {

class TSpokenMessages {
public:
    explicit TSpokenMessages(QWidget* window);
    ~TSpokenMessages();
    TSpokenMessages(const TSpokenMessages&) = delete;
    TSpokenMessages& operator=(const TSpokenMessages&) = delete;

    // Makes the text the message and tells that the notification is showing, once the events
    // waiting now have been handled. Nothing is sent while no one listens
    // (ui/screen_reader/field_accessible.h).
    void Say(const QString& text);
    // The last message said, empty before the first.
    const QString& Last() const { return message_; }

private:
    void Tell(const QString& text);

    QString message_;
    QString told_;           // the label's text: the message told last
    QObject sender_;         // the queued telling dies with the messages
    unsigned statusBar_ = 0; // the accessible objects' ids
    unsigned notification_ = 0;
    unsigned label_ = 0;
};

} // namespace aquastrel
