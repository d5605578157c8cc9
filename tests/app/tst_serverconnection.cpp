// Server mode for real: a Firebird server of our own on 127.0.0.1, with its configuration and
// security database in a temporary folder (the system's files are only read), reached through
// "host/port:path" as a workstation reaches the suite's server.

#include "TestDatabase.h"
#include "app/Tdm.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace sigfis;

namespace {

// Both programs must exist; when either is missing, initTestCase skips the whole test case instead
// of failing it.
const QString kServer = QStringLiteral("/usr/sbin/firebird");
const QString kIsql = QStringLiteral("/usr/bin/isql-fb");
// The password given to the suite's user in the private security database, and passed by every
// remote attach that should succeed.
const QString kPassword = QStringLiteral("Srv-Pw-7341");

// Binding a loopback TCP socket to port 0 makes the kernel pick an unused port, which getsockname
// reads back and ntohs turns into host order. The socket is then closed so the server can bind the
// port. The result is -1 when bind or getsockname fails.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = -1;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

bool listening(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// Creates or truncates the file. True only when it opened and every byte was written, so an empty
// array gives an empty file and true.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The server's messages file, from the installed client's folders.
QString messagesFile()
{
    // The first existing candidate wins. An empty result makes initTestCase skip the test case.
    for (const char* p : {"/usr/lib/x86_64-linux-gnu/firebird/3.0/firebird.msg",
                          "/usr/share/firebird/3.0/firebird.msg"}) {
        if (QFile::exists(QLatin1String(p)))
            return QLatin1String(p);
    }
    return QString();
}

} // namespace

// The members are shared by all slots: dir_ holds the configuration and every database file, port_
// is chosen once, and server_ runs from the end of initTestCase until cleanupTestCase.
class TestServerConnection : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QProcess server_;
    int port_ = -1;
    QString database_; // the path as the server sees it

    QString remote(const QString& path) const
    {
        return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(path);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFile::exists(kServer) || !QFile::exists(kIsql))
            QSKIP("the Firebird server (firebird3.0-server) or isql-fb is not installed");
        const QString msg = messagesFile();
        if (msg.isEmpty())
            QSKIP("firebird.msg of the Firebird 3 installation was not found");
        QVERIFY(dir_.isValid());
        const QString conf = dir_.path();
        // The port is chosen before firebird.conf is written because the configuration embeds it.
        port_ = freePort();
        QVERIFY(port_ > 0);

        // FIREBIRD points the server (and isql) at this folder for firebird.conf,
        // databases.conf and firebird.msg; plugins and character sets stay where installed.
        const QString security = conf + QStringLiteral("/security3.fdb");
        // The server listens only on loopback at the chosen port and authenticates against the
        // security database in the temporary folder.
        QVERIFY(writeFile(conf + QStringLiteral("/firebird.conf"),
                          QStringLiteral("RemoteServicePort = %1\n"
                                         "RemoteBindAddress = 127.0.0.1\n"
                                         "SecurityDatabase = %2\n"
                                         "ServerMode = Super\n"
                                         "UdfAccess = None\n")
                              .arg(port_)
                              .arg(security)
                              .toUtf8()));
        // Gives the security.db alias the same file that SecurityDatabase names.
        QVERIFY(writeFile(conf + QStringLiteral("/databases.conf"),
                          QStringLiteral("security.db = %1\n").arg(security).toUtf8()));
        // Prefers a copy of the installed plugins.conf and falls back to an empty one, so the
        // check fails only when both the copy and the write fail.
        QVERIFY(QFile::copy(QStringLiteral("/etc/firebird/3.0/plugins.conf"),
                            conf + QStringLiteral("/plugins.conf")) ||
                writeFile(conf + QStringLiteral("/plugins.conf"), QByteArray()));
        QVERIFY(QFile::copy(msg, conf + QStringLiteral("/firebird.msg")));

        // One environment, a copy of the system's plus FIREBIRD, is shared by isql and the server
        // so that both read the same folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), conf);

        // The security database with the suite's user, made by isql in embedded mode.
        QProcess isql;
        isql.setProcessEnvironment(env);
        // With -b, isql stops at the first failing statement, so an error shows in the exit code
        // checked below.
        isql.start(kIsql, {QStringLiteral("-q"), QStringLiteral("-b")});
        QVERIFY(isql.waitForStarted());
        isql.write(QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA';\n"
                                  "CREATE USER ORBUSER8 PASSWORD '%2';\n"
                                  "COMMIT;\n")
                       .arg(security, kPassword)
                       .toUtf8());
        // Closing stdin gives isql end of input, so it exits after COMMIT instead of waiting until
        // the 60-second timeout.
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished(60000));
        QVERIFY2(isql.exitCode() == 0, isql.readAllStandardError().constData());

        // The year's database, created here (embedded) and closed before the server opens it.
        QDir(conf).mkpath(QStringLiteral("ARQ2011"));
        // Follows the ARQ<year>/VESK<year>.FDB layout under the folder that tdmInServerMode's
        // settings name for the year 2011.
        database_ = conf + QStringLiteral("/ARQ2011/VESK2011.FDB");
        {
            ConnectionOptions o;
            o.database = database_;
            CreateOptions create;
            create.forcedWrites = false;
            // The connection lives only inside this block and is closed explicitly, so the
            // database is released before the server starts.
            Connection c = Connection::create(o, create);
            c.execute(QStringLiteral("CREATE TABLE CADCLI (MEXER INTEGER, CLNT1 VARCHAR(60))"));
            c.execute(QStringLiteral("INSERT INTO CADCLI VALUES (2011, ?)"),
                      {QString::fromUtf8("Câmara Municipal de Niterói")});
            c.close();
        }

        server_.setProcessEnvironment(env);
        // Merged channels let a single readAll collect both stdout and stderr for the skip
        // message.
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(kServer, {});
        if (!server_.waitForStarted())
            QSKIP(qPrintable(QStringLiteral("the Firebird server did not start: %1")
                                 .arg(server_.errorString())));
        // Polls every 50 ms for up to 20 seconds and gives up at once if the process has exited.
        QElapsedTimer waited;
        waited.start();
        while (!listening(port_)) {
            if (server_.state() != QProcess::Running || waited.elapsed() > 20000) {
                // The output is read before the kill, and the process is reaped so no child is
                // left behind. The result is a skip, not a failure.
                const QByteArray out = server_.readAll();
                server_.kill();
                server_.waitForFinished();
                QSKIP(qPrintable(QStringLiteral("the Firebird server does not listen on "
                                                "127.0.0.1:%1: %2")
                                     .arg(port_)
                                     .arg(QString::fromLocal8Bit(out))));
            }
            QThread::msleep(50);
        }
    }

    void cleanupTestCase()
    {
        // Asks the server to stop first and kills it only if it has not exited within 15 seconds.
        if (server_.state() == QProcess::Running) {
            server_.terminate();
            if (!server_.waitForFinished(15000)) {
                server_.kill();
                server_.waitForFinished();
            }
        }
    }

    void queriesThroughTheServer()
    {
        ConnectionOptions o;
        o.database = remote(database_);
        o.password = kPassword;
        Connection c = Connection::attach(o);
        // The join with the monitoring row of the current attachment adds that attachment's
        // protocol to each CADCLI row. CURRENT_USER shows which login the server accepted.
        Cursor r = c.query(QStringLiteral(
            "SELECT C.CLNT1, C.MEXER, CURRENT_USER, MON$REMOTE_PROTOCOL FROM CADCLI C "
            "CROSS JOIN MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        QVERIFY(r.next());
        QCOMPARE(r.text(0), QString::fromUtf8("Câmara Municipal de Niterói"));
        QCOMPARE(r.integer(1), 2011);
        QCOMPARE(r.text(2).trimmed(), QStringLiteral("ORBUSER8"));
        QCOMPARE(r.text(3).trimmed(), QStringLiteral("TCPv4")); // not embedded
        r.close();
        // Checks that writes also go through the remote attachment, not only reads.
        c.execute(QStringLiteral("UPDATE CADCLI SET MEXER = MEXER"));
        c.close();
    }

    void wrongPasswordIsRefusedWithoutShowingIt()
    {
        ConnectionOptions o;
        o.database = remote(database_);
        o.password = QStringLiteral("Wrong-Pw-9902");
        try {
            Connection::attach(o);
            QFAIL("a wrong password was accepted");
        } catch (const DbError& e) {
            // The message must name the authentication failure but must never echo the attempted
            // password.
            QVERIFY2(e.message().contains(QStringLiteral("user name and password")),
                     qPrintable(e.message()));
            QVERIFY(!e.message().contains(o.password));
        }
        // For the same options, the trial function reports false instead of throwing.
        QVERIFY(!trialConnection(o));
    }

    // The program's own way in: the settings name the server, Tdm builds "host:path".
    void tdmInServerMode()
    {
        const QString ini = dir_.filePath(QStringLiteral("vesk.ini"));
        // Rewrites the settings file with CRLF lines. The server entry carries host/port, and both
        // folder entries end in "/" so paths can be appended.
        auto settings = [&](const QString& password) {
            QVERIFY(writeFile(ini, QStringLiteral("[VESK]\r\nAno=2011\r\nServidor=127.0.0.1/%1\r\n"
                                                  "SO_Servidor=LINUX\r\nCaminho_Base_Dados=%2/\r\n"
                                                  "Diretorio_Servidor=%2/\r\nSenha_BD=%3\r\n")
                                       .arg(port_)
                                       .arg(dir_.path(), password)
                                       .toUtf8()));
        };
        PathContext context;
        context.settingsFile = ini;
        context.localSeparator = u'/';

        settings(kPassword);
        {
            // Scoped so that dm is destroyed before the settings are rewritten for the refused
            // case.
            Tdm dm(context);
            Cursor r = dm.Conexao().query(QStringLiteral("SELECT CLNT1 FROM CADCLI"));
            // Tdm must produce exactly the remote form that remote() builds.
            QCOMPARE(dm.databaseString(), remote(database_));
            QVERIFY(r.next());
            QCOMPARE(r.text(0), QString::fromUtf8("Câmara Municipal de Niterói"));
        }

        settings(QStringLiteral("not-the-password"));
        Tdm refused(context);
        // A refused login surfaces as the same message as a missing database.
        const std::optional<UserMessage> m = refused.ConexaoBeforeConnect();
        QVERIFY(m.has_value());
        QCOMPARE(*m, databaseNotFoundMessage());
    }
};

// Runs the tests under a non-GUI application object.
QTEST_GUILESS_MAIN(TestServerConnection)
#include "tst_serverconnection.moc"
