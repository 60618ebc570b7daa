/*
 * Builds the frameless main window from dialog-unit positions and wires its three commands to the
 * update library's card, refresh and upgrade steps. The library writes back through a shared
 * WindowView. Each task gets its own copy of the view's shared pointer and the clock, so it can
 * keep running after the window is gone. The destructor detaches the view so that later writes are
 * dropped. InitInstance calls OnInitDialog between construction and exec. m_bUpgrading is written
 * only on the window's thread, and done reads it to guard closing while an upgrade task runs.
 */
#include "zemplardlg.h"

#include "aboutdlg.h"
#include "dialogunits.h"
#include "englishmessagebox.h"
#include "myprogressbar.h"
#include "windowview.h"

#include "server/internetsession.h"
#include "update/cardtasks.h"
#include "update/environment.h"
#include "update/starttask.h"
#include "update/upgradetask.h"
#include "update/versionrefresh.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

// Title shared by both confirmation boxes of the Upgrade command.
const QString kConfirmTitle = QStringLiteral("Note: Please confirm the information！");

// The window's font: a sans font that holds the Chinese texts, 12 points, bold; the desktop's
// font family when it is missing.
QFont DialogFont()
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"), 12, QFont::Bold);
    // QFontInfo reports the family actually matched; when it differs, the requested font is not
    // installed, so the desktop's family is used at the same size and weight.
    if (QFontInfo(font).family() != font.family()) {
        font = QApplication::font();
        font.setPointSize(12);
        font.setBold(true);
    }
    return font;
}

// How close to the window's edge a press starts resizing instead of moving.
constexpr int kSizingBorder = 5;

} // namespace

CZemplarDlg::CZemplarDlg(TaskClock clock, QWidget* parent)
    : QDialog(parent)
    , m_clock(std::move(clock))
    , m_view(std::make_shared<WindowView>(*this))
    , m_hIcon(QStringLiteral(":/images/app-icon.png"))
{
    // A window without title bar that still shows in the task bar; moved and sized by the mouse.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Zemplar"));
    // Must come before CreateControls, whose DialogUnits are measured from font().
    setFont(DialogFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    // Lets mouseMoveEvent arrive with no button pressed, so the cursor can change shape near the
    // edges.
    setMouseTracking(true);
    CreateControls();

    m_actionClose = new QAction(QStringLiteral("&Close"), this);
    m_actionClose->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(m_actionClose, &QAction::triggered, this, &QWidget::close);
    // Added to the window so that Alt+F4 works from the keyboard; the context menu also shows it.
    addAction(m_actionClose);
    // Not added to the window, so it is reached only through the context menu.
    m_actionAbout = new QAction(QStringLiteral("关于 Zemplar(&A)..."), this);
    connect(m_actionAbout, &QAction::triggered, this, [this] {
        CAboutDlg about(this);
        about.exec();
    });

    // The reporter captures the shared view, not this. Once the window is gone, OnWindow returns
    // false and the message goes to qWarning instead.
    SetPageErrorReporter([view = m_view](const QString& message) {
        if (!view->OnWindow([&](CZemplarDlg& window) { window.ShowPageError(message); })) {
            qWarning("%ls", qUtf16Printable(message));
        }
    });
}

CZemplarDlg::~CZemplarDlg()
{
    // The reporter is cleared first, then the view detached, so neither routes anything to the
    // window once destruction has begun.
    SetPageErrorReporter({});
    m_view->Detach();
}

void CZemplarDlg::CreateControls()
{
    // Measured from the window's 12-point bold font, so every position below scales with it.
    const DialogUnits units(font());
    // An id of 0 leaves the control unnamed; other ids become its object name.
    auto place = [&units](QWidget* control, int id, QRect dialogRect) {
        if (id != 0) {
            control->setObjectName(QString::number(id));
        }
        control->setGeometry(units.ToPixels(dialogRect));
    };
    auto label = [&](int id, const QString& text, QRect dialogRect) {
        auto* control = new QLabel(text, this);
        control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(control, id, dialogRect);
        return control;
    };
    auto line = [&](QRect dialogRect) {
        auto* control = new QFrame(this);
        control->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        place(control, 0, dialogRect);
        // At least 2 pixels, so the sunken line stays visible when one dialog unit rounds to fewer
        // pixels.
        control->setFixedHeight(std::max(2, control->height()));
    };
    auto button = [&](int id, const QString& text, QRect dialogRect, void (CZemplarDlg::*handler)()) {
        auto* control = new QPushButton(text, this);
        place(control, id, dialogRect);
        connect(control, &QPushButton::clicked, this, handler);
        return control;
    };

    // In the order of tabbing.
    auto* picture = new QLabel(this);
    place(picture, 0, { 177, 8, 124, 117 });
    picture->setAlignment(Qt::AlignCenter);
    // Scaled after place, because picture->size() must already be the placed size.
    picture->setPixmap(QPixmap(QStringLiteral(":/images/card-picture.png"))
                           .scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_btnUpgrade = button(1002, QStringLiteral("Upgrade"), { 84, 144, 44, 16 }, &CZemplarDlg::OnBnClickedUpgrade);
    m_btnRefresh = button(1003, QStringLiteral("Refresh"), { 32, 144, 44, 16 }, &CZemplarDlg::OnBnClickedRefresh);
    label(0, QStringLiteral("Current version:"), { 14, 45, 54, 8 });
    line({ 14, 56, 159, 1 });
    label(0, QStringLiteral("Latest version:"), { 14, 60, 50, 8 });
    // Empty until the core fills it through SetControlText.
    m_lblCurrentVersion = label(1004, QString(), { 68, 45, 72, 8 });
    m_lblLatestVersion = label(1005, QString(), { 65, 61, 82, 8 });
    label(0, QStringLiteral("SD card path:"), { 13, 11, 46, 8 });

    // The card path: read only, black on white, its text a little below the box's middle.
    m_editPath = new QLineEdit(this);
    place(m_editPath, 1008, { 58, 9, 81, 12 });
    // Disabled so the path can be neither edited nor focused. The disabled palette below keeps it
    // black on white instead of greyed.
    m_editPath->setEnabled(false);
    m_editPath->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With top alignment, a 2-pixel top margin puts the text a little below the box's middle.
    m_editPath->setTextMargins(0, 2, 0, 0);
    QPalette pathColours = m_editPath->palette();
    pathColours.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    pathColours.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    m_editPath->setPalette(pathColours);

    QLabel* note = label(
        1017, QStringLiteral("Note: Do not remove the SD card during the upgrade process! ! !"), { 168, 154, 133, 21 });
    note->setWordWrap(true);
    QPalette noteColours = note->palette();
    noteColours.setColor(QPalette::WindowText, Qt::red);
    note->setPalette(noteColours);

    // Its range and position are set in OnInitDialog.
    m_progress = new CMyProgressBar(this);
    place(m_progress, 1010, { 190, 141, 111, 8 });
    label(1013, QStringLiteral("Status:"), { 167, 141, 23, 8 });
    m_btnDetection = button(1014, QStringLiteral("Detection"), { 142, 13, 33, 20 }, &CZemplarDlg::OnBnClickedDetection);
    label(0, QStringLiteral("Updated time:"), { 14, 70, 50, 8 });
    m_lblUpdateTime = label(1011, QString(), { 64, 70, 77, 8 });
    label(0, QStringLiteral("Update content:"), { 14, 80, 55, 8 });

    // The release notes: read only, wrapped, scrolled, without border.
    m_editContent = new QPlainTextEdit(this);
    place(m_editContent, 1015, { 17, 93, 135, 43 });
    m_editContent->setReadOnly(true);
    m_editContent->setFrameShape(QFrame::NoFrame);
    m_editContent->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette notesColours = m_editContent->palette();
    notesColours.setColor(QPalette::Base, Qt::white);
    m_editContent->setPalette(notesColours);

    line({ 14, 41, 159, 1 });
    m_lblStatus = label(1016, QString(), { 164, 128, 135, 8 });

    m_comboModel = new QComboBox(this);
    place(m_comboModel, 1018, { 58, 24, 81, 30 });
    // The height is fixed to the combo's size hint, overriding the 30-unit height that place gave
    // it.
    m_comboModel->setFixedHeight(m_comboModel->sizeHint().height());
    m_comboModel->insertItem(0, QStringLiteral("RUK"));
    m_comboModel->insertItem(1, QStringLiteral("Tivra"));
    // No model is selected at first; the core either locks the list to the card's model or opens
    // it with a prompt.
    m_comboModel->setCurrentIndex(-1);
    label(0, QStringLiteral("TPMS model:"), { 13, 25, 46, 9 });

    // 308 by 179 dialog units, converted with the same font.
    resize(units.X(308), units.Y(179));
}

void CZemplarDlg::OnInitDialog()
{
    setWindowIcon(m_hIcon);
    InitEnvironment();
    // When no card is found, a task is started that waits for one.
    if (!DetectCard(*m_view)) {
        StartWaitCard();
    }
    RefreshVersionInfo(*m_view);
    m_progress->SetRange(0, 100);
    m_progress->SetPos(0);
    // Centred on the primary screen's available area; left where it is when there is no screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

ZemplarView& CZemplarDlg::View()
{
    return *m_view;
}

void CZemplarDlg::SetControlText(ViewText control, const QString& text)
{
    switch (control) {
    case ViewText::CurrentVersion:
        m_lblCurrentVersion->setText(text);
        break;
    case ViewText::LatestVersion:
        m_lblLatestVersion->setText(text);
        break;
    case ViewText::CardPath:
        m_editPath->setText(text);
        // Scrolls back to the start, so a long path shows its beginning; false means no selection.
        m_editPath->home(false);
        break;
    case ViewText::ReleaseDate:
        m_lblUpdateTime->setText(text);
        break;
    case ViewText::Status:
        m_lblStatus->setText(text);
        break;
    }
}

void CZemplarDlg::SetReleaseNotes(const QString& text)
{
    m_editContent->setPlainText(text);
}

void CZemplarDlg::EnableCommands(bool enable)
{
    m_btnUpgrade->setEnabled(enable);
    m_btnRefresh->setEnabled(enable);
    m_btnDetection->setEnabled(enable);
}

void CZemplarDlg::LockModelList(int index)
{
    m_comboModel->setPlaceholderText(QString());
    // Any index other than 0 or 1 becomes -1, no selection. The placeholder is cleared so that
    // case shows nothing, and disabling fixes the model.
    m_comboModel->setCurrentIndex(index == 0 || index == 1 ? index : -1);
    m_comboModel->setEnabled(false);
}

void CZemplarDlg::OpenModelList(const QString& prompt)
{
    // Clears the selection so the prompt shows as placeholder, then lets the user choose.
    m_comboModel->setCurrentIndex(-1);
    m_comboModel->setPlaceholderText(prompt);
    m_comboModel->setEnabled(true);
}

void CZemplarDlg::OnBnClickedDetection()
{
    if (!DetectCard(*m_view)) {
        StartWaitCard();
    }
}

void CZemplarDlg::OnBnClickedRefresh()
{
    // BeginRefresh runs here on the window's thread before the task starts; the task then works
    // only through copies of the view's pointer and the clock.
    BeginRefresh(*m_view);
    StartTask([view = m_view, clock = m_clock] { RefreshThreadProc(*view, clock); });
}

void CZemplarDlg::OnBnClickedUpgrade()
{
    // Disabled before any box is shown, so the commands cannot be pressed again while the user
    // decides.
    EnableCommands(false);
    const int model = m_comboModel->currentIndex();
    // Stored even when it is -1.
    m_view->Data().SetModel(model);
    // A disabled list means the core locked the model, so the upgrade starts without asking.
    if (!m_comboModel->isEnabled()) {
        StartUpgrade();
        return;
    }
    // Only a real selection is confirmed. Answering No goes back to waiting for a card.
    if (model == 0 || model == 1) {
        const QString strCBText = m_comboModel->itemText(model);
        const auto answer = EnglishMessageBox(nullptr, QMessageBox::Question, kConfirmTitle,
            QStringLiteral("The currently selected model is： ") + strCBText, QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            StartUpgrade();
        } else {
            StartWaitCard();
        }
        return;
    }
    // Nothing selected: a notice with only OK, then back to waiting for a card.
    EnglishMessageBox(nullptr, QMessageBox::NoIcon, kConfirmTitle,
        QStringLiteral("No TPMS model selected! Unable to upgrade, please select again."), QMessageBox::Ok);
    StartWaitCard();
}

void CZemplarDlg::StartWaitCard()
{
    StartTask([view = m_view, clock = m_clock] { WaitCardThreadProc(*view, clock); });
}

void CZemplarDlg::StartUpgrade()
{
    // Set before the task starts, so closing at once still asks.
    m_bUpgrading = true;
    StartTask([view = m_view, clock = m_clock] {
        UpgradeThreadProc(*view, clock);
        // Cleared on the window's thread; when the window has gone, nothing is run.
        view->OnWindow([](CZemplarDlg& window) { window.m_bUpgrading = false; });
    });
}

void CZemplarDlg::ShowPageError(const QString& message)
{
    EnglishMessageBox(this, QMessageBox::Warning, QStringLiteral("Zemplar"), message, QMessageBox::Ok);
}

// Every way of ending the dialog passes through here: accept, reject, Close and Enter.
void CZemplarDlg::done(int result)
{
    // Stopping in the middle of the download or the unpacking would leave the card half written.
    if (m_bUpgrading
        && EnglishMessageBox(this, QMessageBox::Warning, QStringLiteral("Zemplar"),
               QStringLiteral("An upgrade is in progress. Closing now may leave the SD card incomplete. Close anyway?"),
               QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes) {
        // Anything but Yes leaves the window open and the upgrade running.
        return;
    }
    QDialog::done(result);
}

void CZemplarDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter, the keypad's too, presses the button that has the focus, and elsewhere ends the dialog.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A modifier other than the keypad's, or focus on a push button, leaves the key to the base
    // class, which presses that button.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && !qobject_cast<QPushButton*>(focusWidget())) {
        // accept goes through done, so an upgrade in progress still asks first.
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CZemplarDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole window is filled white, since no frame is drawn around it.
    painter.fillRect(rect(), Qt::white);
    // The sizing border.
    painter.setPen(QColor(160, 160, 160));
    // Shrunk by one pixel so the right and bottom lines fall inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Each edge is the 5 pixels along that side. With a width of 400, x from 395 to 399 is the right
// edge, and a corner gives two edges at once.
Qt::Edges CZemplarDlg::EdgesAt(const QPoint& pos) const
{
    Qt::Edges edges;
    if (pos.x() < kSizingBorder) {
        edges |= Qt::LeftEdge;
    }
    if (pos.x() >= width() - kSizingBorder) {
        edges |= Qt::RightEdge;
    }
    if (pos.y() < kSizingBorder) {
        edges |= Qt::TopEdge;
    }
    if (pos.y() >= height() - kSizingBorder) {
        edges |= Qt::BottomEdge;
    }
    return edges;
}

void CZemplarDlg::mousePressEvent(QMouseEvent* event)
{
    QWindow* window = windowHandle();
    // windowHandle is null until the window has a native window; such presses, and other buttons,
    // go to the base class.
    if (event->button() != Qt::LeftButton || !window) {
        QDialog::mousePressEvent(event);
        return;
    }
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    if (edges) {
        // The window system takes over the drag from the edges found here, which is how a window
        // without a title bar is sized and moved.
        window->startSystemResize(edges);
    } else {
        window->startSystemMove();
    }
}

void CZemplarDlg::mouseMoveEvent(QMouseEvent* event)
{
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    // Two edges together form a corner; a diagonal cursor is chosen before the single-edge cases,
    // which would also match it.
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge)) {
        setCursor(Qt::SizeFDiagCursor);
    } else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge)) {
        setCursor(Qt::SizeBDiagCursor);
    } else if (edges & (Qt::LeftEdge | Qt::RightEdge)) {
        setCursor(Qt::SizeHorCursor);
    } else if (edges & (Qt::TopEdge | Qt::BottomEdge)) {
        setCursor(Qt::SizeVerCursor);
    } else {
        unsetCursor();
    }
    // Passed on so the base class still sees the movement.
    QDialog::mouseMoveEvent(event);
}

void CZemplarDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // The system menu of a window without title bar.
    QMenu menu(this);
    menu.addAction(m_actionClose);
    menu.addSeparator();
    menu.addAction(m_actionAbout);
    // Blocks until the menu closes; the chosen action fires its own handler.
    menu.exec(event->globalPos());
}
