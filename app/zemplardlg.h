#pragma once

#include "update/taskclock.h"
#include "update/zemplarview.h"

#include <QDialog>
#include <QIcon>
#include <memory>

class CMyProgressBar;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class WindowView;

// The main window: card path, model list, versions, release notes, progress bar and status line,
// and the Detection, Refresh and Upgrade commands. It only shows what the core decides: the card
// and version steps and the tasks come from the update library, which reaches the window through
// a WindowView. Controls are named by their ids ("1004", ...).
class CZemplarDlg : public QDialog {
    Q_OBJECT

public:
    explicit CZemplarDlg(TaskClock clock = TaskClock::System(), QWidget* parent = nullptr);
    ~CZemplarDlg() override;

    // Start-up before the window is shown: the core's environment, the card and its model (or the
    // card-wait task), the server's and the card's versions, and the empty bar.
    void OnInitDialog();

    // What the core writes, on the window's thread.
    void SetControlText(ViewText control, const QString& text);
    void SetReleaseNotes(const QString& text);
    void EnableCommands(bool enable);
    void LockModelList(int index);
    void OpenModelList(const QString& prompt);
    CMyProgressBar& Progress() { return *m_progress; }

    // The window as the core sees it; tasks receive it.
    ZemplarView& View();
    // From the Upgrade command until the upgrade task has returned.
    bool Upgrading() const { return m_bUpgrading; }

    void OnBnClickedUpgrade();
    void OnBnClickedRefresh();
    void OnBnClickedDetection();

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateControls();
    void StartWaitCard();
    void StartUpgrade();
    void ShowPageError(const QString& message);
    Qt::Edges EdgesAt(const QPoint& pos) const;

    TaskClock m_clock;
    std::shared_ptr<WindowView> m_view;
    QIcon m_hIcon;
    bool m_bUpgrading = false;

    QPushButton* m_btnUpgrade = nullptr;
    QPushButton* m_btnRefresh = nullptr;
    QPushButton* m_btnDetection = nullptr;
    QLabel* m_lblCurrentVersion = nullptr;
    QLabel* m_lblLatestVersion = nullptr;
    QLineEdit* m_editPath = nullptr;
    CMyProgressBar* m_progress = nullptr;
    QLabel* m_lblUpdateTime = nullptr;
    QPlainTextEdit* m_editContent = nullptr;
    QLabel* m_lblStatus = nullptr;
    QComboBox* m_comboModel = nullptr;
    QAction* m_actionClose = nullptr;
    QAction* m_actionAbout = nullptr;
};
