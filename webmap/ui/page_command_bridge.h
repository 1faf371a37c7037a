// The page object "jsCmd" through which our own pages talk to the program: jsCmd.Call(text)
// hands a command text over, jsCmd.Dump(...) resolves to a description of its arguments.
//
// The object travels over the web channel, which the engine offers to every page in the main
// frame. So the bridge serves only calls that carry the view's key, which the page script holds
// and which only the view's local pages get, and only while the view shows one of its own page
// files; everything else is dropped.
#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <functional>

class PageCommandBridge : public QObject {
    Q_OBJECT

  public:
    // ownPage tells whether the view shows one of its own pages; send takes each command text.
    PageCommandBridge(std::function<bool()> ownPage, std::function<void(const QString&)> send,
                      QObject* parent);

    // The script that every local page gets in its main frame before its own scripts run: it
    // opens the channel and defines jsCmd. Calls made before the channel is open wait and then
    // go in the order made.
    QString PageScript() const;

    // "arg[i] = description\n" for each argument: null (undefined and functions come over the
    // channel as null), bool, int (integral numbers that fit 32 bits), double (6 significant
    // digits), string, and arrays and objects as indented lists of their items.
    static QString DumpArguments(const QJsonArray& args);

    // Reached by the page script only. A first argument that is no string queues nothing.
    Q_INVOKABLE void Call(const QString& key, const QJsonArray& args);
    // "" for calls the bridge does not serve.
    Q_INVOKABLE QString Dump(const QString& key, const QJsonArray& args);

  private:
    bool Serves(const QString& key) const;
    static void DumpValue(const QJsonValue& value, int indent, QString& out);

    std::function<bool()> m_ownPage;
    std::function<void(const QString&)> m_send;
    QString m_key;
};
