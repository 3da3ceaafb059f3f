// Deletes one local folder through the client window's local pane, headless, and prints how long the delete took,
// for the bench script to set beside rm -rf of the same tree.
//
//   bench_delete PARENT NAME
//
// The local pane shows PARENT, the folder NAME in it is the only item selected, and DeleteSelection runs with its
// question answered OK: it empties the folder with the delete walk, removes it and lists PARENT again. The time is
// that of DeleteSelection alone.

#include "platform/core/RoutineFailure.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MessageBox.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/Deletes.h"
#include "sites/gui/FilePanes.h"
#include "sites/gui/frmClient.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s PARENT NAME\n", argv[0]);
        return 2;
    }
    using namespace vorlick;
    const QString parent = QFileInfo(args[1]).absoluteFilePath();
    const QString name = args[2];
    if (!QFileInfo(QDir(parent).filePath(name)).isDir()) {
        std::fprintf(stderr, "%s is not a folder in %s\n", qPrintable(name), qPrintable(parent));
        return 2;
    }
    frmClient* client = frmClient::Default();
    int questions = 0;
    QuestionAnswerForTests = [&questions](const Question&) {
        ++questions;
        return Answer::Ok;
    };
    try {
        ShowLocalFolder(parent);
        ListItemCollection items = client->ListView1->ListItems();
        int selected = 0;
        for (int position = 1; position <= items.Count(); ++position) {
            ListItem item = items.Item(position);
            item.setSelected(item.Text() == name);
            selected += item.Selected();
        }
        if (selected != 1) {
            std::fprintf(stderr, "the local pane does not show %s\n", qPrintable(name));
            return 1;
        }
        ActivePane = LocalPane;
        QElapsedTimer clock;
        clock.start();
        DeleteSelection();
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (questions != 1 || QFileInfo::exists(QDir(parent).filePath(name))) {
            std::fprintf(stderr, "the folder was not deleted\n");
            return 1;
        }
        std::printf("delete seconds=%.6f\n", seconds);
    } catch (const RoutineFailure& failure) {
        std::fprintf(stderr, "failure %d: %s\n", failure.number(), qPrintable(failure.text()));
        return 1;
    }
    return 0;
}
