/*
 * Turns each outcome of a GET or POST made through Qt's network manager into a success flag, a
 * status and a body. HttpRequest::send passes a request and a lambda to Http::send, which wraps
 * the QNetworkReply in a NetworkPending. From then on the reply's signals and a time-out on the
 * shared clock compete, and the first to reach finish settles the request. The returned handle
 * stands for the request: dropping it early aborts the transfer without a callback.
 */
#include "platform/io/Http.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace platform {

namespace {

// A non-null reply_ means the request is still unsettled; finish clears it, so whatever arrives
// later returns at the guard.
class NetworkPending : public Http::Pending {
public:
    NetworkPending(Clock& clock, QNetworkReply* reply, int timeoutMs, qint64 cap, Http::Done done)
        : reply_(reply), origin_(reply->request().url()), timeout_(clock, timeoutMs), cap_(cap),
          done_(std::move(done)) {
        timeout_.onTimeout = [this] { finish(false); };
        timeout_.start();
        // Under the user-verified policy Qt holds a redirect until redirectAllowed is emitted on
        // the reply. origin_ stays the URL first asked for, so a later hop is compared with that
        // and not with the hop before it.
        QObject::connect(reply, &QNetworkReply::redirected, reply, [this](const QUrl& to) {
            if (Http::sameOrigin(origin_, to))
                emit reply_->redirectAllowed();
            else
                finish(false);
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] {
            // Checked before reading, so bytes that would cross the cap are never copied. With a
            // cap of 100 and 60 held, 40 more pass and 41 fail.
            if (reply_->bytesAvailable() + body_.size() > cap_)
                return finish(false);
            body_ += reply_->readAll();
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [this] { onFinished(); });
    }
    ~NetworkPending() override {
        if (reply_) {
            // Disconnected first because abort() emits finished at once, which would call back
            // into an object being destroyed.
            reply_->disconnect();
            if (!reply_->isFinished())
                reply_->abort();
            reply_->deleteLater();
        }
    }

private:
    void onFinished() {
        if (!reply_)
            return;
        body_ += reply_->readAll();
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Without a connection there is no status attribute; the code is then 0, which isAnswer
        // turns down as below 100.
        const int code = status.isValid() ? status.toInt() : 0;
        // A redirect that was not followed (one too many) is no answer either.
        const bool redirect = code >= 300 && code < 400;
        finish(!redirect && body_.size() <= cap_ && Http::isAnswer(code, body_), code);
    }
    void finish(bool ok, int status = 0) {
        if (!reply_)
            return;
        timeout_.stop();
        QNetworkReply* r = reply_;
        reply_ = nullptr;
        r->disconnect();
        // Aborting a reply that has finished makes Qt report an internal error.
        if (!r->isFinished())
            r->abort();
        r->deleteLater();
        // The callback and the body move into locals because the callback may destroy this object
        // while both are still in use.
        Http::Done done = std::move(done_);
        const QByteArray body = ok ? body_ : QByteArray();
        if (done)
            done(ok, status, body); // may destroy this object: nothing after it
    }

    QPointer<QNetworkReply> reply_;
    QUrl origin_;
    Timer timeout_;
    qint64 cap_;
    Http::Done done_;
    QByteArray body_;
};

} // namespace

Http::Http(Clock& clock, int timeoutMs, qint64 maxReplyBytes)
    : clock_(clock), timeoutMs_(timeoutMs), maxReplyBytes_(maxReplyBytes) {}

Http::~Http() = default;

std::unique_ptr<Http::Pending> Http::send(const Request& request, Done done) {
    if (!nam_) {
        nam_ = std::make_unique<QNetworkAccessManager>();
        // Every redirect is put to sameOrigin before it is followed.
        nam_->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    QNetworkRequest req(request.url);
    req.setMaximumRedirectsAllowed(maxRedirects);
    QNetworkReply* reply;
    if (request.method == Method::Post) {
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        reply = nam_->post(req, request.body);
    } else {
        reply = nam_->get(req);
    }
    return std::make_unique<NetworkPending>(clock_, reply, timeoutMs_, maxReplyBytes_,
                                            std::move(done));
}

// A 404 with a body passes and an empty one fails; a 204 passes without a body. A 3xx passes too,
// which is why onFinished rules redirects out itself.
bool Http::isAnswer(int status, const QByteArray& body) {
    if (status < 100 || status >= 500)
        return false;
    // A client error without any body is no usable answer.
    return status < 400 || !body.isEmpty();
}

bool Http::sameOrigin(const QUrl& from, const QUrl& to) {
    const auto defaultPort = [](const QUrl& u) {
        return u.scheme() == QLatin1String("https") ? 443 : 80;
    };
    return to.isValid() && from.scheme() == to.scheme() &&
           from.host().compare(to.host(), Qt::CaseInsensitive) == 0 &&
           from.port(defaultPort(from)) == to.port(defaultPort(to));
}

QByteArray Http::formEncode(const QList<QPair<QString, QString>>& pairs) {
    QByteArray out;
    // Separators inside a name or value are escaped, so "a&b" goes out as "a%26b", and a space
    // becomes %20, not "+".
    for (const auto& [name, value] : pairs) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

void HttpRequest::get(const QUrl& url) {
    send({Http::Method::Get, url, {}});
}

void HttpRequest::postForm(const QUrl& url, const QList<QPair<QString, QString>>& pairs) {
    send({Http::Method::Post, url, Http::formEncode(pairs)});
}

void HttpRequest::post(const QUrl& url, const QByteArray& body) {
    send({Http::Method::Post, url, body});
}

void HttpRequest::send(Http::Request r) {
    // Replacing the pending request drops its answer: only the newest one is heard.
    pending_.reset();
    // The callback must not run before http_.send returns: the assignment would then store a
    // finished handle and pending() would stay true.
    pending_ = http_.send(r, [this](bool ok, int status, const QByteArray& body) {
        // With pending_ already empty, a handler can start a new request without destroying the
        // one whose callback is still running.
        auto keep = std::move(pending_); // finished: release it once the handler is done
        if (ok && accepts_ == Accepts::Only200 && status != 200)
            ok = false;
        if (ok) {
            if (onReply)
                onReply(body);
        } else if (onFailure) {
            onFailure();
        }
    });
}

} // namespace platform
