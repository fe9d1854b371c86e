/*
 * Holds a fixed set of rows, read from a SQL query or given directly, and shows them to Qt views
 * as a flat table. The fetched rows are never reordered: sorting only rearranges order_, a list of
 * fetched-row indexes, and every row number a view sees is looked up through it. Sort text such as
 * "LoftNo DESC" names one field and a direction. Display rules, titles and alignments are keyed by
 * the lowercased field name, so lookups ignore case. The free helpers connect a QTableView header
 * to the model: a click on a title cycles the sort, and the header's arrow follows the model's
 * sort after each reset.
 */
#include "RowSetModel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <numeric>

namespace {

// Only these types compare by value. A string such as "10" counts as text, so "10" sorts before
// "9".
bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Nulls first, numbers by value, everything else as text without regard to case.
int compareValues(const QVariant& a, const QVariant& b)
{
    // An invalid variant and a null one both count as null. Two nulls compare equal, and a null
    // sorts before anything, e.g. (null, 5) gives -1.
    const bool nullA = a.isNull() || !a.isValid();
    const bool nullB = b.isNull() || !b.isValid();
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Ties without regard to case fall back to the case-sensitive order, so "abc" and "ABC" still
    // get a fixed order.
    const int c = QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    return c != 0 ? c : QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
}

// Used for any field whose alignment was never set, both in cells and in titles.
constexpr Qt::Alignment DefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;

}  // namespace

RowSetModel::RowSetModel(QObject* parent) : QAbstractTableModel(parent) {}

// Reads rows with next() until the query is used up, so the query must be active and not yet read.
// Field names come from the record, so the columns are known even when no row comes back.
void RowSetModel::setQueryResult(QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        rows << row;
    }
    setRows(fields, std::move(rows));
}

// Restarting order_ as 0..n-1 and calling sortRows applies the kept sort_ to the new rows. The
// whole change lies between beginResetModel and endResetModel, so views drop any index they held.
void RowSetModel::setRows(const QStringList& fields, QList<QVariantList> rows)
{
    beginResetModel();
    fields_ = fields;
    fetched_ = std::move(rows);
    order_.resize(fetched_.size());
    std::iota(order_.begin(), order_.end(), 0);
    sortRows();
    endResetModel();
}

void RowSetModel::clear()
{
    // Only the fields and rows are emptied; the sort text, rules, titles and alignments stay.
    setRows({}, {});
}

// The new columns replace all earlier rules, titles and alignments rather than merging with them.
// Every column sets an alignment, even the default one. The rows and fields are unchanged, so
// change signals over the whole grid are enough and no reset is needed.
void RowSetModel::setColumns(const GridColumns& columns)
{
    rules_.clear();
    titles_.clear();
    alignments_.clear();
    for (const GridColumn& c : columns) {
        if (c.text)
            setDisplayRule(c.field, c.text);
        if (!c.title.isEmpty())
            setTitle(c.field, c.title);
        setAlignment(c.field, c.alignment);
    }
    if (!fields_.isEmpty()) {
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(fields_.size()) - 1);
        if (!order_.isEmpty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

void RowSetModel::setDisplayRule(const QString& field, DisplayRule rule)
{
    // A later rule for the same field, in any case, replaces the earlier one.
    rules_.insert(field.toLower(), std::move(rule));
}

void RowSetModel::setTitle(const QString& field, const QString& title)
{
    titles_.insert(field.toLower(), title);
}

void RowSetModel::setAlignment(const QString& field, Qt::Alignment alignment)
{
    alignments_.insert(field.toLower(), alignment);
}

// A linear search without regard to case. The first match wins, and -1 means the field is absent;
// value() turns -1 into an empty QVariant.
int RowSetModel::fieldIndex(const QString& field) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// `row` is a view row and is mapped through order_ to a fetched row. QList::value gives an empty
// QVariant when a fetched row is shorter than the fields.
QVariant RowSetModel::value(int row, int column) const
{
    if (row < 0 || row >= order_.size() || column < 0 || column >= fields_.size())
        return {};
    return fetched_.at(order_.at(row)).value(column);
}

QVariant RowSetModel::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
}

// `column` must lie within fields_. Without a rule, a null value shows as empty text.
QString RowSetModel::display(int column, const QVariant& v) const
{
    const auto rule = rules_.constFind(fields_.at(column).toLower());
    if (rule != rules_.constEnd())
        return (*rule)(v);
    return v.isNull() ? QString() : v.toString();
}

QString RowSetModel::displayText(int row, const QString& field) const
{
    const int column = fieldIndex(field);
    if (column < 0 || row < 0 || row >= order_.size())
        return {};
    return display(column, value(row, column));
}

// The text is stored even if it names no field. In that case sortRows leaves the current order as
// it is.
void RowSetModel::applySort(const QString& sortText)
{
    beginResetModel();
    sort_ = sortText;
    sortRows();
    endResetModel();
}

void RowSetModel::sortRows()
{
    // Only the first word (the field) and the second word (the direction) are read. Anything but
    // DESC, including no second word, sorts ascending, e.g. "City desc" sorts descending.
    const QStringList words = sort_.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        std::iota(order_.begin(), order_.end(), 0);
        return;
    }
    const int column = fieldIndex(words.first());
    if (column < 0)
        return;
    const bool descending = words.size() > 1 && words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    // Starting stable_sort from fetch order, and inverting the comparison instead of reversing the
    // result, keeps rows with equal values in fetch order for both directions.
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        const int c = compareValues(fetched_.at(a).value(column), fetched_.at(b).value(column));
        return descending ? c > 0 : c < 0;
    });
}

int RowSetModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int RowSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant RowSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= order_.size() || index.column() >= fields_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return display(index.column(), value(index.row(), index.column()));
    case Qt::EditRole:
        // The edit role gives the raw value, so code reading the model sees the stored type rather
        // than the display text.
        return value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignments_.value(fields_.at(index.column()).toLower(), DefaultAlignment));
    default:
        return {};
    }
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row numbers and out-of-range sections are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= fields_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        // A title is shown in the program's language (marked in the "GridColumns" context); a
        // report or a file written from the same columns keeps the title as written.
        const QString title = titles_.value(fields_.at(section).toLower(), fields_.at(section));
        return QCoreApplication::translate("GridColumns", title.toUtf8().constData());
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignments_.value(fields_.at(section).toLower(), DefaultAlignment));
    return {};
}

QString nextSortText(const QString& sortText, const QString& field)
{
    // Clicking the same field cycles between ASC and DESC: "LoftNo ASC" with LoftNo gives "LoftNo
    // DESC", "LoftNo DESC" gives "LoftNo ASC", and any other field starts at ASC.
    if (sortText.startsWith(field) && !sortText.contains(QLatin1String(" DESC")))
        return field + QStringLiteral(" DESC");
    return field + QStringLiteral(" ASC");
}

// Compares the raw value's text exactly, including case. The result is a view row in the current
// sort order, or -1.
int RowSetModel::findRow(const QString& field, const QString& text) const
{
    const int column = fieldIndex(field);
    if (column < 0)
        return -1;
    for (int r = 0; r < rowCount(); ++r)
        if (value(r, column).toString() == text)
            return r;
    return -1;
}

// Writes the new sort into the caller's string, so the caller can store it and pass it again
// later.
void sortByTitle(RowSetModel* model, int column, QString* sortText)
{
    if (column < 0 || column >= model->fields().size())
        return;
    *sortText = nextSortText(*sortText, model->fields().at(column));
    model->applySort(*sortText);
}

void enableTitleSort(QTableView* grid, RowSetModel* model, QString* sortText)
{
    showSortIndicator(grid, model);
    grid->horizontalHeader()->setSectionsClickable(true);
    // The lambda keeps `model` and `sortText`, so both must live as long as the grid's header.
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid,
                     [model, sortText](int column) { sortByTitle(model, column, sortText); });
}

void showSortIndicator(QTableView* grid, RowSetModel* model)
{
    QHeaderView* header = grid->horizontalHeader();
    const char* property = "followsSortOf";
    // The dynamic property records which model the header already follows. A second call for the
    // same model therefore adds no duplicate connections.
    if (header->property(property).value<QObject*>() == model)
        return;
    header->setProperty(property, QVariant::fromValue<QObject*>(model));
    header->setSortIndicatorShown(true);
    const auto follow = [header, model] {
        const QStringList words = model->currentSort().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The column is -1 when the sort is empty or names no field, which removes the arrow.
        const int column = words.isEmpty() ? -1 : model->fieldIndex(words.first());
        const bool descending = words.size() > 1 && words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    };
    // After the header's own handling of the reset, which may move the arrow.
    QObject::connect(model, &QAbstractItemModel::modelReset, header, follow);
    // A click on a title moves the arrow by itself; put it back where the rows are sorted (a click
    // that sorts them moves it again through the reset).
    QObject::connect(header, &QHeaderView::sectionClicked, model, follow);
    // Sets the arrow once now for the sort the model already has.
    follow();
}
