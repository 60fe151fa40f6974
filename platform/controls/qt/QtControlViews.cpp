#include "platform/controls/qt/QtControlViews.h"

#include "platform/controls/AnsiText.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/Static.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/TabCtrl.h"
#include "platform/font/CFont.h"
#include "platform/font/FaceSubstitution.h"
#include "platform/font/GdiObject.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/ScrollBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

QString ToQt(const std::string& text)
{
    const std::u16string wide = FromAnsi(text);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FromQt(const QString& text) { return ToAnsi(text.toStdU16String()); }

// A label shows '&' mnemonics as Qt does not: one '&' goes, "&&" is one '&'.
QString WithoutMnemonic(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out.push_back(text[i]);
    }
    return ToQt(out);
}

QColor QtColour(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

// The colours the parent gives the control with WM_CTLCOLOR* (the brush it answers for the
// background, the text colour it sets on the context) become the widget's palette.
void ApplyParentColours(CWnd& control, QWidget& widget, UINT message)
{
    CWnd* parent = control.GetParent();
    if (!parent || !message)
        return;
    const HDC dc = GetDC(control.m_hWnd);
    CDC* context = dc ? CDC::FromHandle(dc) : nullptr;
    if (!context)
        return;
    const COLORREF textBefore = context->GetTextColor();
    const LRESULT answer =
        parent->SendMessage(message, static_cast<WPARAM>(dc.id), static_cast<LPARAM>(control.m_hWnd.id));
    const COLORREF text = context->GetTextColor();
    ReleaseDC(control.m_hWnd, dc);
    const auto* brush = FindGdiObjectOf<gdi::BrushObject>(HGDIOBJ(static_cast<uint32_t>(answer)));
    QPalette palette = widget.palette();
    if (brush && !brush->IsNull()) {
        palette.setColor(QPalette::Window, QtColour(brush->Colour()));
        palette.setColor(QPalette::Base, QtColour(brush->Colour()));
        widget.setAutoFillBackground(true);
    }
    if (text != textBefore) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, QtColour(text));
    }
    widget.setPalette(palette);
}

// The window's font (WM_SETFONT) as the widget's: its face (through the substitution table),
// character height and style.
void ApplyWindowFont(CWnd& control, QWidget& widget)
{
    CFont* font = control.GetFont();
    LOGFONT logFont;
    if (!font || !font->GetLogFont(&logFont))
        return;
    const FaceSubstitute* substitute = FindFaceSubstitute(logFont.lfFaceName);
    QFont qfont(QString::fromLatin1(substitute ? substitute->installed : logFont.lfFaceName));
    if (logFont.lfHeight != 0)
        qfont.setPixelSize(std::abs(static_cast<int>(logFont.lfHeight)));
    qfont.setBold(logFont.lfWeight >= 600);
    qfont.setItalic(logFont.lfItalic != 0);
    widget.setFont(qfont);
}

// The control a view shows, found again by handle whenever the user acts (it may be gone).
template <typename Control>
Control* ControlOf(HWND hwnd)
{
    return dynamic_cast<Control*>(CWnd::FromHandle(hwnd));
}

// The user giving a control's widget the focus gives the control the focus in the window layer,
// so the program sees WM_SETFOCUS / WM_KILLFOCUS and the controls' focus notifications.
class FocusFollower : public QObject {
public:
    FocusFollower(HWND control, QObject* parent) : QObject(parent), mControl(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (CWnd* control = CWnd::FromHandle(mControl); control && CWnd::GetFocus() != control)
                control->SetFocus();
        return QObject::eventFilter(watched, event);
    }

private:
    HWND mControl;
};

// A view that owns one widget filling the control window's widget.
template <typename Control, typename Widget>
class QtView : public ControlView {
public:
    QtView(Control* control, QWidget* host, Widget* widget) : mHwnd(control->m_hWnd), mWidget(widget)
    {
        auto* layout = new QHBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(widget);
        host->setFocusProxy(widget);
        auto* follower = new FocusFollower(mHwnd, widget);
        widget->installEventFilter(follower);
        widget->show();
    }
    ~QtView() override
    {
        if (!mWidget)
            return;
        // Its window may still name it as the child that last had the focus, even while the
        // window is inactive; clearing the focus forgets it there.
        mWidget->clearFocus();
        delete mWidget.data();
    }

    void Refresh() final
    {
        Control* control = ControlOf<Control>(mHwnd);
        if (!control || !mWidget)
            return;
        const QSignalBlocker block(mWidget.data());
        mWidget->setEnabled(control->IsWindowEnabled());
        ApplyWindowFont(*control, *mWidget);
        Show(*control, *mWidget);
        ApplyParentColours(*control, *mWidget, ColourMessage(*control));
    }

protected:
    virtual void Show(Control& control, Widget& widget) = 0;
    // The WM_CTLCOLOR* message that asks the parent for the control's colours (0: none).
    virtual UINT ColourMessage(const Control&) const { return 0; }
    Control* Target() const { return ControlOf<Control>(mHwnd); }
    Widget* W() const { return mWidget.data(); }

private:
    HWND mHwnd;
    QPointer<Widget> mWidget;
};

class StaticView : public QtView<CStatic, QLabel> {
public:
    StaticView(CStatic* control, QWidget* host) : QtView(control, host, new QLabel(host)) {}

protected:
    UINT ColourMessage(const CStatic&) const override { return WM_CTLCOLORSTATIC; }
    void Show(CStatic& control, QLabel& label) override
    {
        label.setText(WithoutMnemonic(control.GetWindowTextString()));
        const DWORD type = control.GetStyle() & SS_TYPEMASK;
        label.setAlignment(Qt::AlignTop | (type == SS_CENTER  ? Qt::AlignHCenter
                                           : type == SS_RIGHT ? Qt::AlignRight
                                                              : Qt::AlignLeft));
        label.setWordWrap(true);
    }
};

class PushButtonView : public QtView<CButton, QPushButton> {
public:
    PushButtonView(CButton* control, QWidget* host) : QtView(control, host, new QPushButton(host))
    {
        QObject::connect(W(), &QPushButton::clicked, [this] {
            if (CButton* b = Target())
                b->UserClick();
        });
    }

protected:
    UINT ColourMessage(const CButton&) const override { return WM_CTLCOLORBTN; }
    void Show(CButton& control, QPushButton& button) override
    {
        button.setText(ToQt(control.GetWindowTextString()));
        button.setDefault(control.GetButtonStyle() == BS_DEFPUSHBUTTON);
        button.setDown((control.GetState() & BST_PUSHED) != 0);
    }
};

// Check boxes and radio buttons: the control decides the check, the widget only shows it.
template <typename Widget>
class CheckView : public QtView<CButton, Widget> {
public:
    CheckView(CButton* control, QWidget* host) : QtView<CButton, Widget>(control, host, new Widget(host))
    {
        if constexpr (std::is_same_v<Widget, QRadioButton>)
            this->W()->setAutoExclusive(false);
        QObject::connect(this->W(), &QAbstractButton::clicked, [this] {
            if (CButton* b = this->Target())
                b->UserClick();
            this->Refresh();
        });
    }

protected:
    UINT ColourMessage(const CButton&) const override { return WM_CTLCOLORSTATIC; }
    void Show(CButton& control, Widget& widget) override
    {
        widget.setText(ToQt(control.GetWindowTextString()));
        if constexpr (std::is_same_v<Widget, QCheckBox>) {
            const UINT type = control.GetButtonStyle();
            widget.setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
            const int check = control.GetCheck();
            widget.setCheckState(check == BST_CHECKED         ? Qt::Checked
                                 : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                              : Qt::Unchecked);
        } else {
            widget.setChecked(control.GetCheck() == BST_CHECKED);
        }
    }
};

class GroupBoxView : public QtView<CButton, QGroupBox> {
public:
    GroupBoxView(CButton* control, QWidget* host) : QtView(control, host, new QGroupBox(host)) {}

protected:
    UINT ColourMessage(const CButton&) const override { return WM_CTLCOLORSTATIC; }
    void Show(CButton& control, QGroupBox& box) override { box.setTitle(ToQt(control.GetWindowTextString())); }
};

class LineEditView : public QtView<CEdit, QLineEdit> {
public:
    LineEditView(CEdit* control, QWidget* host) : QtView(control, host, new QLineEdit(host))
    {
        QObject::connect(W(), &QLineEdit::textEdited, [this](const QString& text) {
            if (CEdit* e = Target())
                e->UserReplaceAll(FromQt(text));
        });
    }

protected:
    // A read-only edit asks as a static does.
    UINT ColourMessage(const CEdit& control) const override
    {
        return (control.GetStyle() & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    }
    void Show(CEdit& control, QLineEdit& edit) override
    {
        const QString text = ToQt(control.GetWindowTextString());
        if (edit.text() != text)
            edit.setText(text);
        edit.setReadOnly((control.GetStyle() & ES_READONLY) != 0);
        edit.setEchoMode((control.GetStyle() & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
        const DWORD align = control.GetStyle() & 0x3;
        edit.setAlignment(align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
        int start = 0, end = 0;
        control.GetSel(start, end);
        if (end > start)
            edit.setSelection(start, end - start);
        else
            edit.setCursorPosition(start);
    }
};

class TextEditView : public QtView<CEdit, QPlainTextEdit> {
public:
    TextEditView(CEdit* control, QWidget* host) : QtView(control, host, new QPlainTextEdit(host))
    {
        QObject::connect(W(), &QPlainTextEdit::textChanged, [this] {
            CEdit* e = Target();
            if (!e || !W())
                return;
            QString text = W()->toPlainText();
            text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            e->UserReplaceAll(FromQt(text));
        });
    }

protected:
    UINT ColourMessage(const CEdit& control) const override
    {
        return (control.GetStyle() & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    }
    void Show(CEdit& control, QPlainTextEdit& edit) override
    {
        QString text = ToQt(control.GetWindowTextString());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (edit.toPlainText() != text)
            edit.setPlainText(text);
        edit.setReadOnly((control.GetStyle() & ES_READONLY) != 0);
    }
};

// Draws an item's text with its tabs at the list box's tab stops, in pixels from the text's start.
class TabStopDelegate : public QStyledItemDelegate {
public:
    explicit TabStopDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    void SetStops(std::vector<int> stops) { mStops = std::move(stops); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        if (!item.text.contains(QLatin1Char('\t'))) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const std::string text = FromQt(item.text);
        item.text.clear();  // the style draws the background, selection and focus; the pieces follow
        const QWidget* widget = item.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        const QFontMetrics metrics(item.font);
        const auto width = [&metrics](const std::string& piece) { return metrics.horizontalAdvance(ToQt(piece)); };
        const bool selected = (item.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        for (const TabbedPiece& piece : TabbedPieces(text, mStops, width)) {
            const QRect place(area.left() + piece.x, area.top(), std::max(0, area.width() - piece.x), area.height());
            painter->drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQt(piece.text));
        }
        painter->restore();
    }

private:
    std::vector<int> mStops;
};

// Brings a Qt item list to the control's texts with the fewest changes: the items before the first
// difference stay and the rest are replaced. A list filled one string at a time then adds one Qt
// item a time instead of being rebuilt whole after each string. `shown` is what the Qt list holds;
// if Qt's count disagrees with it, the list is rebuilt.
template <typename GetText, typename Append>
void SyncItems(QAbstractItemModel& model, std::vector<std::string>& shown, int count, GetText getText, Append append)
{
    std::vector<std::string> texts(static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < texts.size(); ++i)
        getText(static_cast<int>(i), texts[i]);
    if (model.rowCount() != static_cast<int>(shown.size()))
        shown.clear();
    size_t same = 0;
    while (same < shown.size() && same < texts.size() && shown[same] == texts[same])
        ++same;
    if (model.rowCount() > static_cast<int>(same))
        model.removeRows(static_cast<int>(same), model.rowCount() - static_cast<int>(same));
    for (size_t i = same; i < texts.size(); ++i)
        append(texts[i]);
    shown = std::move(texts);
}

class ListBoxView : public QtView<CListBox, QListWidget> {
public:
    ListBoxView(CListBox* control, QWidget* host)
        : QtView(control, host, new QListWidget(host)), mDelegate(new TabStopDelegate(W()))
    {
        W()->setItemDelegate(mDelegate);
        // The list scrolls by whole items, as the list box's top index counts them: the learner's
        // scrolling (the wheel, 3 items a notch, or the bar) becomes that index, so that the next
        // change shown leaves the list where the learner put it.
        W()->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        QObject::connect(W()->verticalScrollBar(), &QScrollBar::valueChanged, [this](int top) {
            CListBox* l = Target();
            if (!l || mShowing || l->GetTopIndex() == top)
                return;
            ::SendMessage(l->m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
        });
        QObject::connect(W(), &QListWidget::itemClicked, [this](QListWidgetItem* item) {
            if (CListBox* l = Target())
                l->UserSelect(W()->row(item), (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0);
            Refresh();
        });
        QObject::connect(W(), &QListWidget::itemDoubleClicked, [this](QListWidgetItem* item) {
            if (CListBox* l = Target())
                l->UserDoubleClick(W()->row(item));
        });
    }

protected:
    UINT ColourMessage(const CListBox&) const override { return WM_CTLCOLORLISTBOX; }
    void Show(CListBox& control, QListWidget& list) override
    {
        mShowing = true;
        const DWORD style = control.GetStyle();
        list.setSelectionMode(style & LBS_MULTIPLESEL   ? QAbstractItemView::MultiSelection
                              : style & LBS_EXTENDEDSEL ? QAbstractItemView::ExtendedSelection
                              : style & LBS_NOSEL       ? QAbstractItemView::NoSelection
                                                        : QAbstractItemView::SingleSelection);
        mDelegate->SetStops(control.TabStopPixels());
        SyncItems(
            *list.model(), mShown, control.GetCount(), [&](int i, std::string& text) { control.GetText(i, text); },
            [&](const std::string& text) { list.addItem(ToQt(text)); });
        for (int i = 0; i < list.count(); ++i)
            list.item(i)->setSelected(control.GetSel(i) > 0);
        if (control.GetTopIndex() > 0 && control.GetTopIndex() < list.count())
            list.scrollToItem(list.item(control.GetTopIndex()), QAbstractItemView::PositionAtTop);
        else
            list.scrollToTop();
        mShowing = false;
    }

private:
    TabStopDelegate* mDelegate;  // owned by the list widget
    std::vector<std::string> mShown;
    bool mShowing = false;  // the list is being made to show the control's state
};

class ComboBoxView : public QtView<CComboBox, QComboBox> {
public:
    ComboBoxView(CComboBox* control, QWidget* host) : QtView(control, host, new QComboBox(host))
    {
        W()->setEditable(control->Kind() != CBS_DROPDOWNLIST);
        W()->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(W(), &QComboBox::activated, [this](int index) {
            if (CComboBox* c = Target())
                c->UserSelect(index);
        });
        if (QLineEdit* edit = W()->lineEdit())
            edit->installEventFilter(new FocusFollower(control->m_hWnd, edit));
        if (QLineEdit* edit = W()->lineEdit())
            QObject::connect(edit, &QLineEdit::textEdited, [this](const QString& text) {
                if (CComboBox* c = Target())
                    c->UserType(FromQt(text));
            });
    }

protected:
    UINT ColourMessage(const CComboBox&) const override { return WM_CTLCOLOREDIT; }
    void Show(CComboBox& control, QComboBox& combo) override
    {
        SyncItems(
            *combo.model(), mShown, control.GetCount(), [&](int i, std::string& text) { control.GetLBText(i, text); },
            [&](const std::string& text) { combo.addItem(ToQt(text)); });
        combo.setCurrentIndex(control.GetCurSel());
        if (combo.isEditable())
            combo.setEditText(ToQt(control.GetWindowTextString()));
    }

private:
    std::vector<std::string> mShown;
};

// The bar of a scroll-bar control leaves the wheel to the control's window, whose default handling
// passes it to the control's parent: the parent scrolls by the control's line steps, as it does
// for the wheel over the content beside the bar (Qt's own handling would move the thumb a few
// units of the range a notch, pixels for a list that scrolls by pixels).
class WheelPassingScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    // QScrollBar takes the wheel in event() itself, not in wheelEvent().
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return QScrollBar::event(event);
        event->ignore();
        return true;
    }
};

class ScrollBarView : public QtView<ScrollBarControl, QScrollBar> {
public:
    ScrollBarView(ScrollBarControl* control, QWidget* host)
        : QtView(control, host, new WheelPassingScrollBar(control->Vertical() ? Qt::Vertical : Qt::Horizontal, host))
    {
        QObject::connect(W(), &QScrollBar::actionTriggered, [this](int action) {
            ScrollBarControl* bar = Target();
            if (!bar || !W())
                return;
            const int code = CodeOf(action);
            if (code >= 0)
                bar->UserScroll(code, W()->sliderPosition());
            // The program decides the position; show its choice once Qt has applied its own.
            QTimer::singleShot(0, W(), [this] { Refresh(); });
        });
        QObject::connect(W(), &QScrollBar::sliderReleased, [this] {
            if (ScrollBarControl* bar = Target()) {
                bar->UserScroll(SB_THUMBPOSITION, W()->sliderPosition());
                bar->UserScroll(SB_ENDSCROLL);
            }
        });
    }

protected:
    UINT ColourMessage(const ScrollBarControl&) const override { return WM_CTLCOLORSCROLLBAR; }
    void Show(ScrollBarControl& control, QScrollBar& bar) override
    {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        control.GetScrollInfo(SB_CTL, &info, SIF_ALL);
        const int page = static_cast<int>(info.nPage);
        bar.setRange(info.nMin, std::max(info.nMin, info.nMax - std::max(page - 1, 0)));
        bar.setPageStep(std::max(page, 1));
        bar.setValue(info.nPos);
    }

private:
    static int CodeOf(int action)
    {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
        case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
        case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
        case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
        case QAbstractSlider::SliderToMinimum: return SB_TOP;
        case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
        case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
        default: return -1;
        }
    }
};

class ProgressView : public QtView<CProgressCtrl, QProgressBar> {
public:
    ProgressView(CProgressCtrl* control, QWidget* host) : QtView(control, host, new QProgressBar(host))
    {
        W()->setTextVisible(false);
    }

protected:
    void Show(CProgressCtrl& control, QProgressBar& bar) override
    {
        int low = 0, high = 0;
        control.GetRange(low, high);
        bar.setRange(low, high);
        bar.setValue(control.GetPos());
    }
};

// The panes as labels at the places the bar computed.
class StatusBarView : public QtView<CStatusBar, QWidget> {
public:
    StatusBarView(CStatusBar* control, QWidget* host) : QtView(control, host, new QWidget(host)) {}

protected:
    void Show(CStatusBar& control, QWidget& bar) override
    {
        qDeleteAll(bar.findChildren<QLabel*>(Qt::FindDirectChildrenOnly));
        for (int i = 0; i < control.GetCount(); ++i) {
            RECT rect;
            control.GetItemRect(i, &rect);
            auto* label = new QLabel(ToQt(control.GetPaneText(i)), &bar);
            UINT id = 0, style = 0;
            int width = 0;
            control.GetPaneInfo(i, id, style, width);
            if (!(style & SBPS_NOBORDERS))
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
            label->show();
        }
    }
};

class TabView : public QtView<CTabCtrl, QTabBar> {
public:
    TabView(CTabCtrl* control, QWidget* host) : QtView(control, host, new QTabBar(host))
    {
        // The tabs stand along the control's top edge; the area below them is the pages'.
        if (QLayout* layout = host->layout())
            layout->setAlignment(W(), Qt::AlignTop | Qt::AlignLeft);
        QObject::connect(W(), &QTabBar::currentChanged, [this](int index) {
            if (CTabCtrl* tabs = Target())
                tabs->UserSelect(index);
            Refresh();  // the parent may have kept the old tab
        });
    }

protected:
    void Show(CTabCtrl& control, QTabBar& bar) override
    {
        while (bar.count() > 0)
            bar.removeTab(0);
        for (int i = 0; i < control.GetItemCount(); ++i)
            bar.addTab(ToQt(control.GetItemText(i)));
        bar.setCurrentIndex(control.GetCurSel());
    }
};

std::unique_ptr<ControlView> ButtonView(CButton* button, QWidget* host)
{
    switch (button->GetButtonStyle()) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return std::make_unique<CheckView<QCheckBox>>(button, host);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return std::make_unique<CheckView<QRadioButton>>(button, host);
    case BS_GROUPBOX: return std::make_unique<GroupBoxView>(button, host);
    case BS_OWNERDRAW: return nullptr;  // the parent draws it through the window's own painting
    default: return std::make_unique<PushButtonView>(button, host);
    }
}

}  // namespace

namespace {

// The view of `control` inside `host`, made now; null for a window that is not a standard control.
std::unique_ptr<ControlView> MakeView(CWnd* control, QWidget* host)
{
    if (!control || !host)
        return nullptr;
    if (auto* button = dynamic_cast<CButton*>(control))
        return ButtonView(button, host);
    if (auto* label = dynamic_cast<CStatic*>(control))
        return std::make_unique<StaticView>(label, host);
    if (auto* edit = dynamic_cast<CEdit*>(control)) {
        if (edit->GetStyle() & ES_MULTILINE)
            return std::make_unique<TextEditView>(edit, host);
        return std::make_unique<LineEditView>(edit, host);
    }
    if (auto* list = dynamic_cast<CListBox*>(control))
        return std::make_unique<ListBoxView>(list, host);
    if (auto* combo = dynamic_cast<CComboBox*>(control))
        return std::make_unique<ComboBoxView>(combo, host);
    if (auto* bar = dynamic_cast<ScrollBarControl*>(control))
        return std::make_unique<ScrollBarView>(bar, host);
    if (auto* progress = dynamic_cast<CProgressCtrl*>(control))
        return std::make_unique<ProgressView>(progress, host);
    if (auto* status = dynamic_cast<CStatusBar*>(control))
        return std::make_unique<StatusBarView>(status, host);
    if (auto* tabs = dynamic_cast<CTabCtrl*>(control))
        return std::make_unique<TabView>(tabs, host);
    return nullptr;
}

// The view of a control whose widget is hidden, made when the widget is first shown: the controls
// of dialog pages and hidden panels are made long before they are shown, some never are, and a Qt
// widget with its refreshes is costly. Until then a refresh has nothing to show; the view made
// then shows the control's whole state.
class ViewWhenShown final : public QObject, public ControlView {
public:
    ViewWhenShown(HWND control, QWidget* host) : mControl(control), mHost(host) { host->installEventFilter(this); }

    void Refresh() override
    {
        if (mView)
            mView->Refresh();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != mHost || event->type() != QEvent::Show)
            return false;
        mHost->removeEventFilter(this);  // called no more, even within this event
        mView = MakeView(CWnd::FromHandle(mControl), mHost);
        if (!mView)
            return false;
        // Placed in the host before the host is first painted.
        if (QLayout* layout = mHost->layout())
            layout->activate();
        mView->Refresh();
        return false;
    }

private:
    HWND mControl;
    QPointer<QWidget> mHost;
    std::unique_ptr<ControlView> mView;
};

}  // namespace

std::unique_ptr<ControlView> CreateQtControlView(CWnd* control, QWidget* host)
{
    if (!control || !host)
        return nullptr;
    if (host->isVisible())
        return MakeView(control, host);
    return std::make_unique<ViewWhenShown>(control->m_hWnd, host);
}

}  // namespace platform
