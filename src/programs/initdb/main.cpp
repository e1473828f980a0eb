// Creates a new database from a schema file for the run script.
//   tessara-initdb main <schema.sql> <dbMain.db>   also adds the system user
//   tessara-initdb post <post_schema.sql> <dbPost.db>
#include "core/AppError.h"
#include "core/db/DatabaseCreator.h"
#include "platform/PasswordHash.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[1] != QLatin1String("main") && args[1] != QLatin1String("post"))) {
        std::fprintf(stderr, "usage: tessara-initdb main|post <schema.sql> <database>\n");
        return 2;
    }
    try {
        DatabaseCreator::create(args[3], args[2]);
        if (args[1] == QLatin1String("main")) {
            const QString password = PasswordHash::randomPassword();
            try {
                DatabaseCreator::addSystemUser(args[3], password);
            } catch (const AppError&) {
                // A database nobody can log in to is no use; the next run starts afresh.
                QFile::remove(args[3]);
                throw;
            }
            // Shown this once only; the administrator changes it in the user dialog.
            std::printf("새 데이터베이스를 만들었습니다: %s\n"
                        "  로그인 아이디: ADMIN\n"
                        "  초기 비밀번호: %s\n"
                        "  (처음 로그인한 뒤 사용자 관리에서 비밀번호를 바꾸세요.)\n",
                        qPrintable(args[3]), qPrintable(password));
        }
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
