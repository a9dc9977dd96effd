#include "CableListDialog.h"

#include "CableCatalogue.h"
#include "CableEditorDialog.h"
#include "CableFieldTexts.h"
#include "CableImport.h"
#include "CableKindText.h"
#include "CableList.h"
#include "CableListExport.h"
#include "DesktopDialogs.h"
#include "NamedControls.h"
#include "Notices.h"
#include "RegionalSettings.h"
#include "TableText.h"
#include "TrimmedText.h"
#include "WholeFile.h"
#include "WindingTexts.h"
#include "WindowFont.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The list's columns: every value the user keeps, in the table's order.
constexpr int kColumnCount = static_cast<int>(std::size(kCableValueFields));
constexpr int kColumnWidths[kColumnCount] = {230, 90, 100, 110, 160};
// as high as the reel grid's rows
constexpr int kRowHeight = 22;

QString Header(CableField field) {
    return Caption(field) + (Unit(field).isEmpty() ? QString() : u'(' + Unit(field) + u')');
}

// A value as the list shows it: numbers with the user's separator, a kind
// with the multiple the bending rule asks.
QString Shown(CableField field, const FieldValue& value) {
    if (field == CableField::Kind) {
        if (const auto kind = CableKindNamed(value.text()))
            return CableKindCaption(*kind);
    }
    return FieldText(value, RegionalSettings::DecimalSeparator());
}

qint64 KeyOf(const CableRecord& cable) {
    return FieldInteger(cable[CableField::Key]);
}

} // namespace

TfrmCableList::TfrmCableList(CableCatalogue& cables, QWidget* parent) : QDialog(parent), m_cables(cables) {
    setObjectName(QStringLiteral("frmCableList"));
    setWindowTitle(QStringLiteral("电缆库"));
    setFont(WindowFont());
    setSizeGripEnabled(true);
    CreateControls();
    resize(820, 480);
}

void TfrmCableList::CreateControls() {
    edFind = Unlimited(Named(new QLineEdit(this), "edFind"));
    edFind->setPlaceholderText(QStringLiteral("查找") + Caption(CableField::Name) + QStringLiteral(" (Ctrl+F)"));
    edFind->setClearButtonEnabled(true);
    edFind->installEventFilter(this);
    connect(edFind, &QLineEdit::textChanged, this, [this] { ShowCables(CurrentKey()); });

    lvCables = Named(new QTableWidget(0, kColumnCount, this), "lvCables");
    for (int col = 0; col < kColumnCount; ++col) {
        lvCables->setHorizontalHeaderItem(col, new QTableWidgetItem(Header(kCableValueFields[col])));
        lvCables->setColumnWidth(col, kColumnWidths[col]);
    }
    lvCables->horizontalHeader()->setStretchLastSection(true);
    lvCables->verticalHeader()->setVisible(false);
    lvCables->verticalHeader()->setDefaultSectionSize(kRowHeight);
    lvCables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvCables->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvCables->setSelectionMode(QAbstractItemView::SingleSelection);
    lvCables->setTabKeyNavigation(false);
    lvCables->setWordWrap(false);
    lvCables->installEventFilter(this);
    connect(lvCables, &QTableWidget::cellDoubleClicked, this, &TfrmCableList::btnEditClick);

    lbCount = Named(new QLabel(this), "lbCount");
    // a button with the focus is pressed by Enter as well as by Space
    auto makeButton = [&](const char* name, const QString& text) { return Named(new QPushButton(text, this), name); };
    btnNew = makeButton("btnNew", QStringLiteral("新增(&N)"));
    btnEdit = makeButton("btnEdit", QStringLiteral("编辑(&E)"));
    btnDelete = makeButton("btnDelete", QStringLiteral("删除(&D)"));
    btnImport = makeButton("btnImport", QStringLiteral("导入CSV(&I)…"));
    btnExport = makeButton("btnExport", QStringLiteral("导出CSV(&O)…"));
    btnClose = makeButton("btnClose", QStringLiteral("关闭"));
    connect(btnNew, &QPushButton::clicked, this, &TfrmCableList::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmCableList::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmCableList::btnDeleteClick);
    connect(btnImport, &QPushButton::clicked, this, &TfrmCableList::btnImportClick);
    connect(btnExport, &QPushButton::clicked, this, &TfrmCableList::btnExportClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        edFind->setFocus();
        edFind->selectAll();
    });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btnNew, btnEdit, btnDelete, btnImport, btnExport})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edFind);
    layout->addWidget(lvCables, 1);
    layout->addWidget(lbCount);
    layout->addLayout(buttons);

    setTabOrder(edFind, lvCables);
    setTabOrder(lvCables, btnNew);
    setTabOrder(btnNew, btnEdit);
    setTabOrder(btnEdit, btnDelete);
    setTabOrder(btnDelete, btnImport);
    setTabOrder(btnImport, btnExport);
    setTabOrder(btnExport, btnClose);
    edFind->setFocus();
}

void TfrmCableList::Reload(qint64 key) {
    const qint64 current = key != 0 ? key : CurrentKey();
    m_all = CablesByName(m_cables.ListCables());
    ShowCables(current);
}

void TfrmCableList::ShowCables(qint64 current) {
    const QString found = edFind->text().trimmed();
    lvCables->setRowCount(0);
    int row = 0;
    int currentRow = 0;
    for (const CableRecord& cable : m_all) {
        if (!found.isEmpty() && !cable[CableField::Name].text().contains(found, Qt::CaseInsensitive))
            continue;
        lvCables->insertRow(row);
        for (int col = 0; col < kColumnCount; ++col) {
            const CableField field = kCableValueFields[col];
            auto* item = new QTableWidgetItem(Shown(field, cable[field]));
            const FieldKind kind = FieldInfo(field).kind;
            item->setTextAlignment(Qt::AlignVCenter | (kind == FieldKind::Number ? Qt::AlignRight : Qt::AlignLeft));
            item->setToolTip(item->text());
            if (col == 0)
                item->setData(Qt::UserRole, KeyOf(cable));
            lvCables->setItem(row, col, item);
        }
        if (KeyOf(cable) == current)
            currentRow = row;
        ++row;
    }
    if (row > 0)
        lvCables->setCurrentCell(currentRow, 0);
    const int all = static_cast<int>(m_all.size());
    lbCount->setText(found.isEmpty() ? QStringLiteral("共 %1 种电缆").arg(all)
                                     : QStringLiteral("找到 %1 种，共 %2 种电缆").arg(row).arg(all));
    for (QPushButton* button : {btnEdit, btnDelete})
        button->setEnabled(row > 0 && m_onlyRead.isEmpty());
}

void TfrmCableList::KeepOnlyRead(const QString& why) {
    m_onlyRead = why;
    for (QPushButton* button : {btnNew, btnEdit, btnDelete, btnImport}) {
        button->setEnabled(false);
        button->setToolTip(why);
    }
}

qint64 TfrmCableList::CurrentKey() const {
    const int row = lvCables->currentRow();
    const QTableWidgetItem* item = row >= 0 ? lvCables->item(row, 0) : nullptr;
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

bool TfrmCableList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return QDialog::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnEditClick();
        return true;
    case Qt::Key_Insert:
        btnNewClick();
        return true;
    case Qt::Key_Delete:
        if (watched != lvCables)
            break; // in the find field it deletes a character
        btnDeleteClick();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (watched == edFind) {
            // moving in the list while the text typed stays
            QKeyEvent moved(QEvent::KeyPress, key->key(), Qt::NoModifier);
            QCoreApplication::sendEvent(lvCables, &moved);
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCableList::EditCable(qint64 key, const QString& caption) {
    TfrmCableEdit editor(m_cables, this);
    editor.ItemKey = key;
    editor.setWindowTitle(caption);
    bool open = false;
    Notices::RunAction([&] { open = editor.FormShow(); });
    const bool saved = open && editor.exec() == QDialog::Accepted;
    Notices::RunAction([&] { Reload(key); });
    if (saved && key == 0) {
        // the cable just added, found by its name, which no other cable has
        const QString name = CableNameKey(editor.SavedName());
        for (const CableRecord& cable : m_all) {
            if (CableNameKey(cable[CableField::Name].text()) == name) {
                edFind->clear();
                ShowCables(KeyOf(cable));
                break;
            }
        }
    }
    lvCables->setFocus();
}

void TfrmCableList::btnNewClick() {
    if (!m_onlyRead.isEmpty())
        return; // Insert, with the button disabled
    EditCable(0, QStringLiteral("电缆参数 - 新增"));
}

void TfrmCableList::btnEditClick() {
    if (!m_onlyRead.isEmpty())
        return; // Enter or a double click, with the button disabled
    if (const qint64 key = CurrentKey())
        EditCable(key, QStringLiteral("电缆参数 - 编辑"));
}

void TfrmCableList::btnDeleteClick() {
    const qint64 key = CurrentKey();
    if (key == 0 || !m_onlyRead.isEmpty())
        return;
    const QString name = lvCables->item(lvCables->currentRow(), 0)->text();
    if (!Notices::AskYesNo(QStringLiteral("确实要删除电缆【") + name + QStringLiteral("】吗？")))
        return;
    const int row = lvCables->currentRow();
    Notices::RunAction([&] {
        m_cables.DeleteCable(key);
        Reload();
    });
    // the row that took its place, or the new last
    if (lvCables->rowCount() > 0)
        lvCables->setCurrentCell(std::min(row, lvCables->rowCount() - 1), 0);
}

namespace {

// A cell's text in a problem's sentence, trimmed; a long one (a name pasted
// whole) cut short, so that the notice still lists the other rows.
QString Quoted(const QString& cell) {
    constexpr qsizetype kLongest = 40;
    const QString text = TrimmedText(cell);
    return u'“' + (text.size() > kLongest ? text.left(kLongest) + u'…' : text) + u'”';
}

// What a cable file's header may call each column, and the units it may name.
CableFileWords FileWords() {
    CableFileWords words;
    for (const CableField field : kCableValueFields) {
        SheetColumn column;
        column.names << Caption(field) << QString::fromUtf16(TextsOf(field).shortName);
        if (field == CableField::Diameter)
            column.units << Unit(field) << QStringLiteral("毫米");
        else if (field == CableField::Weight)
            column.units << Unit(field) << QStringLiteral("千克/千米") << QStringLiteral("kg/千米");
        column.required = field == CableField::Name || field == CableField::Diameter;
        words.columns << column;
    }
    words.refused = [](CableField field, const QString& cell, CableRefusal refusal) {
        if (refusal == CableRefusal::Empty)
            return Caption(field) + CableRefusalText(field, refusal) + u'。';
        const QString quoted = Caption(field) + Quoted(cell);
        if (refusal == CableRefusal::NotANumber)
            return quoted + SheetNumberProblem(cell) + u'。';
        return quoted + CableRefusalText(field, refusal) + u'。';
    };
    words.repeated = [](const QString& name, int line) {
        return Caption(CableField::Name) + Quoted(name) + QStringLiteral("与第%1行相同。").arg(line);
    };
    return words;
}

// At most this many names in a question.
constexpr int kNamesShown = 10;

} // namespace

void TfrmCableList::btnImportClick() {
    if (!m_onlyRead.isEmpty())
        return;
    const QString path = DesktopDialogs::AskOpenFileName(this, QStringLiteral("导入CSV"), DesktopDialogs::StartFolder(),
                                                         QStringLiteral("CSV 文件 (*.csv *.txt);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        Notices::MessageNotice(QStringLiteral("无法读取文件【") + path + QStringLiteral("】！\r") +
                               source.errorString());
        return;
    }
    const CableFile file = ReadCableFile(source.readAll(), FileWords());
    if (!file.problems.isEmpty()) {
        Notices::MessageNotice(QStringLiteral("文件【%1】有误，电缆库未作任何修改！\r").arg(name) +
                               SheetProblemsText(file.problems));
        return;
    }
    if (file.cables.empty()) {
        Notices::MessageNotice(QStringLiteral("文件【%1】中没有电缆！").arg(name));
        return;
    }
    // which of them the catalogue has, asked before anything is written
    QStringList taken;
    bool read = false;
    Notices::RunAction([&] {
        taken = NamesTaken(file.cables, m_cables.ListCables());
        read = true;
    });
    if (!read)
        return;
    bool update = false;
    if (!taken.isEmpty()) {
        QString names = taken.mid(0, kNamesShown).join(u'、');
        if (taken.size() > kNamesShown)
            names += QStringLiteral("……");
        update = Notices::AskYesNo(QStringLiteral("文件中有 %1 种电缆已在电缆库中：%2\r"
                                                  "是：用文件中的数据更新这些电缆；否：跳过它们，只导入其余的电缆。")
                                       .arg(taken.size())
                                       .arg(names));
    }
    Notices::RunAction([&] {
        const CableCatalogue::Imported imported = m_cables.ImportCables(file.cables, update, file.given);
        edFind->clear();
        Reload();
        Notices::MessageNotice(QStringLiteral("已从文件【%1】导入电缆：新增 %2 种，更新 %3 种，跳过 %4 种。")
                                   .arg(name)
                                   .arg(imported.added)
                                   .arg(imported.updated)
                                   .arg(imported.skipped));
    });
}

void TfrmCableList::btnExportClick() {
    const QString folder = DesktopDialogs::StartFolder();
    const QString suggested =
        QDir(folder).filePath(QStringLiteral("电缆库_") + QDate::currentDate().toString(Qt::ISODate) + ".csv");
    const QString path =
        DesktopDialogs::AskSaveFileName(this, QStringLiteral("导出CSV"), suggested, QStringLiteral("CSV 文件 (*.csv)"));
    if (path.isEmpty())
        return;
    if (WriteWholeFile(path, CsvFile(CableCsvRecords(m_all))))
        lbCount->setText(QStringLiteral("已保存: ") + QDir::toNativeSeparators(path));
}
