#pragma once

#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/keys/keyopeners.h"
#include "product/client/view/shared/sessionduration.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The key that a window was opened through, held while it admits the
// window: read again as the server holds it at each clock tick and before
// each use that needs it, and each use judged on its own right on the key as
// that read found it. While it admits the window, its rights and its session
// (counted from the opening) are the window's. When it no longer admits the
// window (a refused read included, and rules that the copy last read already
// fails, found without the server), nothing more is granted and the window
// ends as at the end of its session. A read that got no reply is no
// refusal: it is said once on the status bar, and nothing that needs the key
// is granted until a read succeeds. The tick's reads hold the client one
// deadline at most (KeyHold). A window opened without a key has nothing to
// watch: every use is its own rights'.
//
// A use's gate asks refusalOfUse(right) at the moment of the use: nothing
// when the use may go on, else why not (Refused: the window ends; Unread:
// nothing is known; Withholds: the key does not grant that right now).
template <typename Key>
class KeyWatch
{
public:
    struct Reactions
    {
        // The key admits the window, as the server holds it now.
        std::function<void(const Key& now)> admitted;
        // Nothing is known of the key now: no use that needs it is granted.
        std::function<void()> unknown;
        // The key no longer admits the window: the window must end, and
        // grants nothing meanwhile. It closes once the tick or the use that
        // found it out is done.
        std::function<void()> refused;
    };

    KeyWatch(AbstractMainWindow& window, SessionDuration& countdown, const Key* openedThrough, Reactions reactions)
        : m_window(window)
        , m_countdown(countdown)
        , m_reactions(std::move(reactions))
    {
        if (openedThrough) {
            m_hold.emplace(*openedThrough);
        }
    }

    bool watching() const { return m_hold.has_value(); }
    // The key as the last read that admitted it found it; null when none is
    // watched.
    const Key* key() const { return m_hold ? &m_hold->key() : nullptr; }
    // The last read got no reply.
    bool unknown() const { return m_unknown; }
    // Once refused, the key is not read again: it admits nothing more.
    bool refused() const { return m_refusal.has_value(); }
    // Why the key no longer admits the window; empty while it does.
    QString refusal() const { return m_refusal ? m_refusal->why : QString(); }

    // One clock tick: the key read and judged, the countdown following the
    // session that the key sets now.
    void tick()
    {
        if (m_hold && !m_refusal) {
            react(m_hold->checkAtTick());
        }
    }

    // Before a use: nothing when the window's key (if any) admits it now,
    // else how it stands and why. The reactions have run by then.
    std::optional<KeyHoldCheck> refusalOfUse()
    {
        if (!m_hold) {
            return std::nullopt;
        }
        if (m_refusal) {
            return m_refusal;
        }
        const KeyHoldCheck checked = react(m_hold->check());
        if (checked.admits()) {
            return std::nullopt;
        }
        return checked;
    }

    // Before a use of one right (a DocumentKeyProxy or FolderKeyProxy
    // permission): the same, and the right judged on the key as just read.
    template <typename Right>
    std::optional<KeyHoldCheck> refusalOfUse(Right right)
    {
        if (std::optional<KeyHoldCheck> refusal = refusalOfUse()) {
            return refusal;
        }
        if (!m_hold) {
            return std::nullopt;
        }
        KeyHoldCheck judged = JudgeKeyUse(m_hold->key(), right);
        if (judged.admits()) {
            return std::nullopt;
        }
        return judged;
    }

private:
    KeyHoldCheck react(const KeyHoldCheck& checked)
    {
        const bool wasUnknown = m_unknown;
        m_unknown = checked.standing == KeyHoldCheck::Standing::Unread;
        switch (checked.standing) {
        case KeyHoldCheck::Standing::Admits:
            // The key read again: the read that got no reply is told no
            // longer (a tick is nobody's action: any other line stays).
            if (m_toldUnread && m_window.failureLine() == *m_toldUnread) {
                m_window.outcomeAccepted();
            }
            m_toldUnread.reset();
            m_reactions.admitted(m_hold->key());
            m_countdown.follow(m_hold->sessionSeconds(), m_hold->openedAt());
            break;
        case KeyHoldCheck::Standing::Unread:
            // Said once while nothing is known, not at every tick.
            if (!wasUnknown) {
                m_window.showFailureLine(QString(), checked.why);
                m_toldUnread = m_window.failureLine();
            }
            m_reactions.unknown();
            break;
        case KeyHoldCheck::Standing::Refused:
            m_refusal = checked;
            m_window.showFailureLine(QString(), checked.why);
            m_reactions.refused();
            break;
        case KeyHoldCheck::Standing::Withholds:
            break;
        }
        return checked;
    }

    AbstractMainWindow& m_window;
    SessionDuration& m_countdown;
    std::optional<KeyHold<Key>> m_hold;
    const Reactions m_reactions;
    std::optional<KeyHoldCheck> m_refusal;
    bool m_unknown = false;
    // The line that told the last read that got no reply, while it is told.
    std::optional<QString> m_toldUnread;
};
