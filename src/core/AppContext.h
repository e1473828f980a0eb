#pragma once

#include <QString>
#include <memory>

class Settings;
class MessageService;
class Clock;
class Connection;
class QObject;
class Launcher;

// The state that every window shares, owned by one object that the program
// (and each test) creates. Exactly one is current at a time; deep code reaches
// it through app().
class AppContext {
public:
    // appFolder: the folder of the executable (a temporary folder in tests).
    AppContext(QString appFolder, Settings& settings, MessageService& messages, Clock& clock);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    static AppContext& current();
    static bool exists();

    const QString& appFolder() const { return m_appFolder; }
    Settings& settings() { return m_settings; }
    MessageService& messages() { return *m_messages; }
    Clock& clock() { return m_clock; }

    // gConn: the one connection to the main database; null until opened.
    Connection* conn() const { return m_conn.get(); }
    void setConn(std::unique_ptr<Connection> conn);
    std::unique_ptr<Connection> takeConn();

    void setMessages(MessageService& messages) { m_messages = &messages; }
    // Starts other programs and opens addresses; the desktop's own unless a
    // test puts a recording one in its place.
    Launcher& launcher();
    void setLauncher(Launcher& launcher) { m_launcher = &launcher; }

    // Shared state of the running program.
    QString gAppTitle = QStringLiteral("Tessara");
    QString gDBPath;
    QString gDBFile;
    int gCSType = 0;
    bool gUseColorTheme = true;
    int gSpreadStyle = 1;
    QString gLoginID;
    QString gUserCode;
    QString gUserName;
    QString gPrintHeadLeft;     // never assigned: the left page-header part stays empty
    int gAmountDecPlaces = 0;
    int gPriceDecPlaces = 0;
    bool gBackUpStarted = false;

    // The print-preview service and any other long-lived service objects that
    // later layers attach; released in reverse order at shutdown.
    QObject* gPreview = nullptr;

private:
    QString m_appFolder;
    Settings& m_settings;
    MessageService* m_messages;
    Launcher* m_launcher = nullptr;
    std::unique_ptr<Launcher> m_ownLauncher;
    Clock& m_clock;
    std::unique_ptr<Connection> m_conn;
    AppContext* m_previous = nullptr;
};

inline AppContext& app() { return AppContext::current(); }
