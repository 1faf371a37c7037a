/*
 * Links scripts in the program's own pages to C++ handlers. The constructor makes a key that
 * PageScript writes into the injected script, and the script sends it back with each call. Call
 * and Dump both pass through Serves before acting: Call hands its text to the send function, while
 * Dump returns a description that DumpValue builds recursively.
 */
#include "webmap/ui/page_command_bridge.h"

#include <QFile>
#include <QJsonObject>
#include <QRandomGenerator>
#include <cmath>
#include <limits>

namespace {

// Wraps the engine's channel script so that nothing but jsCmd lands in the page's globals.
// The header keeps the script (and with it the key) out of every page that is not a local file.
const char kPageScript[] = R"(// ==UserScript==
// @match file:///*
// ==/UserScript==
(function () {
'use strict';
%1
if (typeof qt === 'undefined' || !qt.webChannelTransport) return;
var key = '%2';
var bridge = null;
var waiting = [];
function send(method, args, done) {
    var reply = bridge[method](key, args);
    if (done) reply.then(done);
}
function post(method, args, done) {
    if (bridge) send(method, args, done);
    else waiting.push([method, args, done]);
}
window.jsCmd = Object.freeze({
    Call: function () { post('Call', Array.prototype.slice.call(arguments)); },
    Dump: function () {
        var args = Array.prototype.slice.call(arguments);
        return new Promise(function (resolve) { post('Dump', args, resolve); });
    }
});
new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.jsCmd;
    waiting.forEach(function (w) { send(w[0], w[1], w[2]); });
    waiting = null;
});
})();
)";

// Four 32-bit words from the system's generator make 32 hex digits. Each word is padded to eight,
// so 0x1f becomes "0000001f" and the length is fixed.
QString NewKey() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString key;
    for (quint32 w : words) key += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return key;
}

}  // namespace

PageCommandBridge::PageCommandBridge(std::function<bool()> ownPage,
                                     std::function<void(const QString&)> send, QObject* parent)
    : QObject(parent), m_ownPage(std::move(ownPage)), m_send(std::move(send)), m_key(NewKey()) {}

QString PageCommandBridge::PageScript() const {
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    channelScript.open(QIODevice::ReadOnly);
    // Both places are filled by one arg() call. With two chained calls, the second would also
    // replace any %1 or %2 inside the channel script. The template itself must hold no other
    // percent sign followed by a digit.
    return QString::fromUtf8(kPageScript).arg(QString::fromUtf8(channelScript.readAll()), m_key);
}

bool PageCommandBridge::Serves(const QString& key) const {
    // The key is compared first, so a call with a wrong one never gets as far as asking about the
    // page.
    return key == m_key && m_ownPage();
}

void PageCommandBridge::Call(const QString& key, const QJsonArray& args) {
    // Arguments after the first are ignored.
    if (!Serves(key) || args.isEmpty() || !args.first().isString()) return;
    m_send(args.first().toString());
}

QString PageCommandBridge::Dump(const QString& key, const QJsonArray& args) {
    return Serves(key) ? DumpArguments(args) : QString();
}

QString PageCommandBridge::DumpArguments(const QJsonArray& args) {
    QString out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Dump(5, "a") gives "arg[0] = (int) 5" and "arg[1] = (string) a", each ended by a
        // newline.
        out += QStringLiteral("arg[%1] = ").arg(i);
        DumpValue(args.at(i), 0, out);
        out += QLatin1Char('\n');
    }
    return out;
}

// Appends to out without a closing newline, which is the caller's to add. An array holding 7 at
// indent 0 gives "(array) [", a line "  0 = (int) 7" and a line "]"; each deeper level shifts its
// lines by two more spaces.
void PageCommandBridge::DumpValue(const QJsonValue& value, int indent, QString& out) {
    const QString pad(2 * indent, QLatin1Char(' '));
    switch (value.type()) {
        // The channel carries the page's undefined (and functions) as null.
        case QJsonValue::Undefined:
        case QJsonValue::Null:
            out += QLatin1String("(null)");
            break;
        case QJsonValue::Bool:
            out += value.toBool() ? QLatin1String("(bool) true") : QLatin1String("(bool) false");
            break;
        case QJsonValue::Double: {
            const double d = value.toDouble();
            // JSON has a single number type, so the value decides: 3.0 prints as "(int) 3", 3.5 as
            // "(double) 3.5" and 3000000000 as "(double) 3e+09". The range is tested before the
            // cast, which is undefined for values outside int.
            if (std::trunc(d) == d && d >= std::numeric_limits<int>::min() &&
                d <= std::numeric_limits<int>::max()) {
                out += QStringLiteral("(int) %1").arg(static_cast<int>(d));
            } else {
                out += QLatin1String("(double) ") + QString::number(d, 'g', 6);
            }
            break;
        }
        case QJsonValue::String:
            out += QLatin1String("(string) ") + value.toString();
            break;
        case QJsonValue::Array: {
            out += QLatin1String("(array) [");
            const QJsonArray items = value.toArray();
            for (qsizetype j = 0; j < items.size(); ++j) {
                out += QStringLiteral("\n  %1%2 = ").arg(pad).arg(j);
                DumpValue(items.at(j), indent + 1, out);
            }
            out += QLatin1Char('\n') + pad + QLatin1Char(']');
            break;
        }
        case QJsonValue::Object: {
            out += QLatin1String("(object) [");
            const QJsonObject members = value.toObject();
            // QJsonObject keeps its members sorted by key, so they are not listed in the order the
            // page wrote them.
            for (auto it = members.begin(); it != members.end(); ++it) {
                out += QStringLiteral("\n  %1%2 = ").arg(pad, it.key());
                DumpValue(it.value(), indent + 1, out);
            }
            out += QLatin1Char('\n') + pad + QLatin1Char(']');
            break;
        }
    }
}
