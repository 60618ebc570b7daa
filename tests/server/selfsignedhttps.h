#pragma once

#include <httplib.h>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <thread>

// An HTTPS server on 127.0.0.1 whose certificate, made at test time, names the address correctly
// but is signed by no authority the system trusts. Every GET answers "secret".
class SelfSignedHttpsServer {
public:
    SelfSignedHttpsServer()
    {
        const QString key = m_folder.filePath(QStringLiteral("key.pem"));
        const QString certificate = m_folder.filePath(QStringLiteral("cert.pem"));
        QProcess::execute(QStringLiteral("openssl"),
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                key, QStringLiteral("-out"), certificate });
        m_server = std::make_unique<httplib::SSLServer>(
            certificate.toLocal8Bit().constData(), key.toLocal8Bit().constData());
        // If openssl failed, the server cannot load the files and no thread starts, so IsValid is
        // false and the destructor does nothing.
        if (!m_server->is_valid())
            return;
        m_server->Get(".*",
            [](const httplib::Request&, httplib::Response& response) { response.set_content("secret", "text/plain"); });
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // Waits until the server is listening, so a request made right after construction is not
        // refused.
        while (!m_server->is_running())
            std::this_thread::yield();
    }

    ~SelfSignedHttpsServer()
    {
        if (!m_thread.joinable())
            return;
        m_server->stop();
        m_thread.join();
    }

    Q_DISABLE_COPY_MOVE(SelfSignedHttpsServer)

    // False when openssl could not make the certificate.
    bool IsValid() const { return m_thread.joinable(); }
    QString Url() const { return QStringLiteral("https://127.0.0.1:%1/").arg(m_port); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<httplib::SSLServer> m_server;
    int m_port = 0;
    std::thread m_thread;
};
