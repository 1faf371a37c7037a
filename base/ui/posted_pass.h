// One pass of a function once the events under way are done, however often it was asked for
// meanwhile: what shows a state is brought up to date once after a change, whether the change
// came as one event or as several, and never by polling.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <utility>

class PostedPass {
  public:
    // The pass runs on the context's thread, never after the context is gone: a member of the
    // context (or of what the context owns) is safe.
    PostedPass(QObject* context, std::function<void()> pass)
        : m_context(context), m_pass(std::move(pass)) {}
    PostedPass(const PostedPass&) = delete;
    PostedPass& operator=(const PostedPass&) = delete;

    void Request() {
        if (m_posted) return;
        m_posted = true;
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                m_posted = false;
                m_pass();
            },
            Qt::QueuedConnection);
    }

  private:
    QObject* m_context;
    std::function<void()> m_pass;
    bool m_posted = false;
};
