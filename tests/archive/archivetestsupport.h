#pragma once

#include "platform/messagewindow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

// Runs `program` with `arguments` in `workDir`; a test failure when it does not exit with 0.
void RunTool(const QString& program, const QStringList& arguments, const QString& workDir);

// Makes an archive with the 7-Zip archiver: `7zz a <archive> <arguments...>` in `workDir`.
void Make7zArchive(const QString& archive, const QStringList& arguments, const QString& workDir);

// Makes a 7z archive with bsdtar, which keeps item names the 7-Zip archiver would refuse.
void MakeBsdtarArchive(const QString& archive, const QStringList& arguments, const QString& workDir);

void WriteFile(const QString& path, const QByteArray& content);
QByteArray ReadFile(const QString& path);

// Records the messages the extraction sends, with the item texts copied while they are valid.
class RecordingWindow : public MessageWindow {
public:
    struct Message {
        uint32_t message;
        uintptr_t value; // wParam of a progress message
        QString text; // the text of WM_EXTRACT_FILE
    };

    intptr_t SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    std::vector<unsigned> Progress() const;
    QStringList Files() const;

    std::vector<Message> m_messages;
};

// Collects what is written to standard output while it lives.
class StandardOutputCapture {
public:
    StandardOutputCapture();
    ~StandardOutputCapture();
    Q_DISABLE_COPY_MOVE(StandardOutputCapture)

    // Ends the capture and returns what was written.
    QByteArray Finish();

private:
    QTemporaryDir m_dir;
    int m_savedOutput = -1;
    QByteArray m_text;
};

// Gives every test its own private runtime folder (XDG_RUNTIME_DIR) and a fresh run without a
// written library, plus a work folder for archives and output.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString RuntimeDir() const { return m_runtime.path(); }
    QString PayloadFolder() const { return m_runtime.path() + QStringLiteral("/zemplar"); }
    QString Work(const QString& name = QString()) const;
    // Makes "stored.7z", the item "data.txt" with content stored as it is, and "damaged.7z", the
    // same with one bit of the item's data flipped, in the work folder.
    void MakeStoredAndDamagedArchives(const QByteArray& content);

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_work;
    bool m_hadRuntimeDir = false;
    QByteArray m_savedRuntimeDir;
};
