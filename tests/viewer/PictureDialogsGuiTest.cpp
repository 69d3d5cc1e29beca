#include "viewer/PictureDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The names the dialog lists when it opens the folder.
QStringList listedNames(QFileDialog& dialog, const QString& folder) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model)
        return {};
    // The model reads the folder on a thread of its own and says when it is done.
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog.setDirectory(folder);
    dialog.show();
    if (!loaded.wait(10000))
        return {};
    QCoreApplication::processEvents();
    const QModelIndex root = model->index(folder);
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        // Depending on the style, files the filter leaves out are hidden or greyed.
        if (model->flags(index) & Qt::ItemIsEnabled)
            names << index.data().toString();
    }
    names.sort();
    return names;
}

} // namespace

TEST(PictureDialogs, OpenDialogListsJpegPicturesUnderEveryExtension) {
    QTemporaryDir dir;
    const QStringList files{"a.jpg", "b.jpeg", "c.jpe", "d.png", "e.txt", "f.jpg.txt", "G.JPG"};
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog;
    PictureDialogs::prepareOpenDialog(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Öppna bild");
    EXPECT_EQ(listedNames(dialog, dir.path()).join(' '), "G.JPG a.jpg b.jpeg c.jpe");
}
