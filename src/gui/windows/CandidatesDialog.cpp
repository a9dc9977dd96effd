/*
 * Builds a non-modal window listing candidate reels and leaves every decision to the two callbacks
 * it holds. The constructor lays out a spare-percent row with a re-select button, a text label, a
 * read-only single-row table, and Choose and Close buttons. Show refills the label and table from
 * prepared rows. EnableChoose keeps Choose usable only while a row is both current and selected.
 * ChooseCurrent passes that row's index to the choose callback, and the re-select button calls
 * selectAgain; the caller reads the typed spare through SpareField.
 */
#include "CandidatesDialog.h"

#include "NamedControls.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CandidatesDialog::CandidatesDialog(QWidget* parent, Commands commands)
    : QDialog(parent), m_commands(std::move(commands)) {
    setObjectName(QStringLiteral("frmCandidates"));
    setWindowTitle(QStringLiteral("备选线盘"));
    // Non-modal so the main window stays usable while the candidates are open beside it.
    setModal(false);

    auto* spareRow = new QHBoxLayout;
    spareRow->addWidget(MakeLabel(this, "lbSpare", QStringLiteral("选盘余量:")));
    edSpare = Named(new QLineEdit(this), "edSpare");
    edSpare->setMaximumWidth(70);
    edSpare->setPlaceholderText(QStringLiteral("0"));
    edSpare->setToolTip(QStringLiteral("线盘的装盘长度至少为电缆长度加上此百分比；0 为不留余量"));
    spareRow->addWidget(edSpare);
    spareRow->addWidget(MakeLabel(this, "lbSpareUnit", QStringLiteral("%")));
    btnSelectAgain = Named(new QPushButton(QStringLiteral("重新选盘"), this), "btnSelectAgain");
    spareRow->addWidget(btnSelectAgain);
    spareRow->addStretch();

    lbAbout = MakeLabel(this, "lbAbout", QString());
    lbAbout->setWordWrap(true);

    // The column count comes from Headers(), so the header labels and the column bound used in
    // Show always agree.
    tblCandidates = Named(new QTableWidget(0, static_cast<int>(Headers().size()), this), "tblCandidates");
    tblCandidates->setHorizontalHeaderLabels(Headers());
    tblCandidates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblCandidates->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblCandidates->setSelectionMode(QAbstractItemView::SingleSelection);
    tblCandidates->verticalHeader()->setVisible(false);
    tblCandidates->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnChoose = Named(new QPushButton(QStringLiteral("选用此线盘"), this), "btnChoose");
    auto* close = Named(new QPushButton(QStringLiteral("关闭"), this), "btnClose");
    buttons->addWidget(btnChoose);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(spareRow);
    layout->addWidget(lbAbout);
    layout->addWidget(tblCandidates);
    layout->addLayout(buttons);
    resize(580, 330);

    connect(btnChoose, &QPushButton::clicked, this, &CandidatesDialog::ChooseCurrent);
    // A double-click goes through ChooseCurrent as well, which uses the current row rather than
    // the clicked cell it is given.
    connect(tblCandidates, &QTableWidget::cellDoubleClicked, this, &CandidatesDialog::ChooseCurrent);
    connect(tblCandidates, &QTableWidget::itemSelectionChanged, this, &CandidatesDialog::EnableChoose);
    connect(btnSelectAgain, &QPushButton::clicked, this, [this] { m_commands.selectAgain(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The table starts empty, so this disables Choose until rows are shown and one is selected.
    EnableChoose();
}

QStringList CandidatesDialog::Headers() {
    return {QStringLiteral("线盘规格"), QStringLiteral("装盘长度"), QStringLiteral("装满率"),
            QStringLiteral("线盘直径"), QStringLiteral("毛重")};
}

void CandidatesDialog::Show(const QString& about, const std::vector<Row>& rows) {
    lbAbout->setText(about);
    // clearContents deletes the old items but keeps the row count, so the count is set afresh from
    // the rows given.
    tblCandidates->clearContents();
    tblCandidates->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const Row& candidate = rows[static_cast<std::size_t>(row)];
        // Bounded by both the row's texts and the table's columns: a row with 3 texts leaves the
        // last 2 of 5 cells empty, and a sixth text is dropped.
        for (int col = 0; col < candidate.texts.size() && col < tblCandidates->columnCount(); ++col) {
            // The chosen row's name gets a check mark; the tooltip keeps the plain text without
            // it.
            auto* item = new QTableWidgetItem(col == 0 && candidate.chosen ? QStringLiteral("✔ ") + candidate.texts[col]
                                                                           : candidate.texts[col]);
            // The name reads left-aligned and the figures right-aligned.
            item->setTextAlignment(col == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            item->setToolTip(candidate.texts[col]);
            if (candidate.chosen) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            tblCandidates->setItem(row, col, item);
        }
    }
    tblCandidates->resizeColumnsToContents();
    // After a refill the selection may be gone, so Choose is re-evaluated.
    EnableChoose();
}

void CandidatesDialog::EnableChoose() {
    // Both tests are needed because a current row can remain while nothing is selected.
    btnChoose->setEnabled(tblCandidates->currentRow() >= 0 && !tblCandidates->selectedItems().isEmpty());
}

void CandidatesDialog::ChooseCurrent() {
    // The table row equals the index into the rows last passed to Show, since they are laid out in
    // the same order.
    const int row = tblCandidates->currentRow();
    if (row >= 0 && !tblCandidates->selectedItems().isEmpty())
        m_commands.choose(row);
}
