// The object tree's rows over the tree model's nodes: matching a refill to the rows shown, and
// the item model's answers to the view.

#include "views/inspector/GuideItemModel.h"

#include <QColor>
#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "views/inspector/StateIconTree.h"

namespace {

// The address serves only as an identity to compare. A node with neither object nor world yields
// null, which Match treats specially.
const void* DataOf(const TGuideNode& node) {
  return node.Object != nullptr ? static_cast<const void*>(node.Object) : static_cast<const void*>(node.World);
}

// A folder's caption without the count it ends in: "Источники шума (12)" stays the same folder
// when a source is added.
std::string Stem(const std::string& caption) {
  // Works on bytes from the end: for "Doors (12)" the last " (" is at 5, the digits are substr(7,
  // 10 - 5 - 3) = "12", and "Doors" is returned. "Doors (a)" and "Doors ()" come back whole.
  if (caption.empty() || caption.back() != ')') return caption;
  const auto open = caption.rfind(" (");
  if (open == std::string::npos) return caption;
  const auto digits = caption.substr(open + 2, caption.size() - open - 3);
  // The unsigned char parameter matters: bytes of non-ASCII text may be negative as plain char,
  // which isdigit does not accept.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
    return caption;
  return caption.substr(0, open);
}

}  // namespace

// One shown row, kept across refills while its node is replaced. Model indexes carry the row's
// address, so rows are held by unique_ptr: a sibling vector may shift or grow without moving the
// row itself.
struct GuideItemModel::TRow {
  // Not owned; it points into the tree model's nodes and is bound again by each Follow.
  TGuideNode* Node = nullptr;
  TRow* Parent = nullptr;
  // The row's place in Parent->Children. IndexOfRow trusts it, so a change of the vector has to be
  // followed by Renumber.
  int Position = 0;
  std::vector<std::unique_ptr<TRow>> Children;
  // What identifies the node among its siblings.
  const void* Data = nullptr;
  std::string Stem;
  // What the row shows.
  QString Caption;
  int State = guideimages::kNone;
  int Image = guideimages::kNone;
  int SelectedImage = guideimages::kNone;
  TGuideCaptionColour Colour = TGuideCaptionColour::Normal;
  bool Selected = false;
  // Set while a refill is matched: the row stands for one of the new nodes.
  bool Kept = false;
};

// The root row is never shown and has no node; it stands for the invalid index, so top-level rows
// are handled like any other children.
GuideItemModel::GuideItemModel(QObject* parent) : QAbstractItemModel(parent), root_(std::make_unique<TRow>()) {}

GuideItemModel::~GuideItemModel() = default;

// ---- Following the tree model ------------------------------------------------------------------

std::vector<QModelIndex> GuideItemModel::Follow(const TGuideTree& tree) {
  // Set before matching starts, because TakeNodeState asks this tree for caption colours.
  tree_ = &tree;
  // The keys are nodes of the previous fill. Reconcile and MakeRow enter every node of the new
  // one.
  rows_.clear();
  std::vector<TRow*> expanded;
  Reconcile(*root_, tree.Roots, expanded);
  std::vector<QModelIndex> indexes;
  indexes.reserve(expanded.size());
  // Indexes are made only now: MakeRow collects a row before its position is numbered. Nested rows
  // come before the row that holds them.
  for (const TRow* row : expanded) indexes.push_back(IndexOfRow(*row));
  return indexes;
}

// Turns the children of parent into nodes with the fewest rows disturbed. When step i begins, rows
// 0 to i - 1 already stand for nodes 0 to i - 1. With rows A B C and nodes C X A, B is removed, C
// moves from 1 to 0, X is inserted at 1, and A is then already at 2.
void GuideItemModel::Reconcile(TRow& parent, const std::vector<std::unique_ptr<TGuideNode>>& nodes,
                               std::vector<TRow*>& expanded) {
  const std::vector<TRow*> matched = Match(parent, nodes);
  RemoveUnmatched(parent);
  for (std::size_t i = 0; i < nodes.size();) {
    if (matched[i] == nullptr) {
      // Neighbouring new nodes are gathered into one run, so the view hears of one insertion
      // instead of one per node.
      std::size_t last = i;
      while (last + 1 < nodes.size() && matched[last + 1] == nullptr) ++last;
      InsertRows(parent, nodes, i, last, expanded);
      i = last + 1;
      continue;
    }
    TRow& row = *matched[i];
    // The earlier places are filled, so a misplaced row can only lie further down, as MoveRow
    // requires.
    if (row.Position != static_cast<int>(i)) MoveRow(parent, row.Position, static_cast<int>(i));
    row.Node = nodes[i].get();
    rows_[row.Node] = &row;
    // Comes after the move and the new binding: the state is read from row.Node, and the change is
    // reported at the final position.
    if (TakeNodeState(row)) TellChanged(row);
    // Only matched rows need this descent; inserted ones received their whole subtree in MakeRow.
    Reconcile(row, row.Node->Children, expanded);
    ++i;
  }
}

// Each new node takes the first free row of its object and picture, preferring one of the same
// caption stem: a renamed object keeps its row, and the folders one object carries (a room's
// source folders) keep theirs. A node without an object needs a row of its caption stem.
std::vector<GuideItemModel::TRow*> GuideItemModel::Match(TRow& parent,
                                                         const std::vector<std::unique_ptr<TGuideNode>>& nodes) const {
  // Free rows by identity and picture, each list in shown order. A node whose picture changed
  // finds no entry here and gets a new row.
  std::map<std::pair<const void*, int>, std::vector<TRow*>> free;
  for (const auto& child : parent.Children) {
    child->Kept = false;
    free[{child->Data, child->Image}].push_back(child.get());
  }
  std::vector<TRow*> matched(nodes.size(), nullptr);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const TGuideNode& node = *nodes[i];
    const auto it = free.find({DataOf(node), node.Image});
    if (it == free.end()) continue;
    std::vector<TRow*>& candidates = it->second;
    const std::string stem = Stem(node.Caption);
    auto pick = std::find_if(candidates.begin(), candidates.end(), [&](const TRow* r) { return r->Stem == stem; });
    // With an object, any row under the same key will do, so "Wall" renamed to "Gate" keeps its
    // row. Nodes without one share the null key, where this fallback would join unrelated folders.
    if (pick == candidates.end() && DataOf(node) != nullptr) pick = candidates.begin();
    if (pick == candidates.end()) continue;
    matched[i] = *pick;
    (*pick)->Kept = true;
    // A taken row leaves the list, so two nodes never share one.
    candidates.erase(pick);
  }
  return matched;
}

void GuideItemModel::RemoveUnmatched(TRow& parent) {
  auto& children = parent.Children;
  const QModelIndex parentIndex = IndexOfRow(parent);
  // Goes from the end, so a removal leaves the positions still to be visited untouched. With rows
  // 1, 2 and 4 of five unmatched, it removes 4 first and then 1 to 2 as one run.
  for (int last = static_cast<int>(children.size()) - 1; last >= 0; --last) {
    if (children[last]->Kept) continue;
    int first = last;
    while (first > 0 && !children[first - 1]->Kept) --first;
    beginRemoveRows(parentIndex, first, last);
    // Frees the rows with their subtrees. Follow has emptied rows_ beforehand, so the map keeps no
    // pointer to them.
    children.erase(children.begin() + first, children.begin() + last + 1);
    endRemoveRows();
    last = first;
  }
  Renumber(parent, 0, children.size());
}

void GuideItemModel::InsertRows(TRow& parent, const std::vector<std::unique_ptr<TGuideNode>>& nodes,
                                std::size_t first, std::size_t last, std::vector<TRow*>& expanded) {
  // The node's index doubles as the row position, which holds because Reconcile has already
  // settled everything before first.
  beginInsertRows(IndexOfRow(parent), static_cast<int>(first), static_cast<int>(last));
  std::vector<std::unique_ptr<TRow>> made;
  made.reserve(last - first + 1);
  for (std::size_t i = first; i <= last; ++i) made.push_back(MakeRow(*nodes[i], parent, expanded));
  parent.Children.insert(parent.Children.begin() + static_cast<std::ptrdiff_t>(first),
                         std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
  // The rows behind the new ones have shifted too, hence the range to the end. It must precede
  // endInsertRows, whose listeners may ask for indexes at once.
  Renumber(parent, first, parent.Children.size());
  endInsertRows();
}

// Builds a row with all its descendants without any signal of their own; the insertion announced
// by InsertRows covers the whole subtree.
std::unique_ptr<GuideItemModel::TRow> GuideItemModel::MakeRow(TGuideNode& node, TRow& parent,
                                                              std::vector<TRow*>& expanded) {
  auto row = std::make_unique<TRow>();
  row->Node = &node;
  row->Parent = &parent;
  row->Data = DataOf(node);
  // Data and Stem are set here because TakeNodeState returns early, without setting them, when a
  // node shows nothing but the defaults.
  row->Stem = Stem(node.Caption);
  row->Kept = true;
  TakeNodeState(*row);
  rows_[&node] = row.get();
  row->Children.reserve(node.Children.size());
  for (const auto& child : node.Children) row->Children.push_back(MakeRow(*child, *row, expanded));
  Renumber(*row, 0, row->Children.size());
  if (node.Expanded) expanded.push_back(row.get());
  return row;
}

// Moves the row at from (below to: the rows before to are already in place) up to to.
void GuideItemModel::MoveRow(TRow& parent, int from, int to) {
  const QModelIndex parentIndex = IndexOfRow(parent);
  // Qt takes the destination as the row to insert before, counted before the move; for an upward
  // move that is simply to.
  beginMoveRows(parentIndex, from, from, parentIndex, to);
  auto& children = parent.Children;
  // Rotates the one row to the front of the range: from 3 to 1 turns A B C D into A D B C, and
  // only positions 1 to 3 need new numbers.
  std::rotate(children.begin() + to, children.begin() + from, children.begin() + from + 1);
  Renumber(parent, static_cast<std::size_t>(to), static_cast<std::size_t>(from) + 1);
  endMoveRows();
}

// Renumbers the half-open range from..to, cut off at the number of children.
void GuideItemModel::Renumber(TRow& parent, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to && i < parent.Children.size(); ++i)
    parent.Children[i]->Position = static_cast<int>(i);
}

// Copies what the node shows into its row; true when anything changed.
bool GuideItemModel::TakeNodeState(TRow& row) const {
  const TGuideNode& node = *row.Node;
  const QString caption = QString::fromStdString(node.Caption);
  const TGuideCaptionColour colour = tree_ != nullptr ? tree_->CaptionColour(node) : TGuideCaptionColour::Normal;
  const bool changed = row.Caption != caption || row.State != node.StateImage || row.Image != node.Image ||
                       row.SelectedImage != node.SelectedImage || row.Colour != colour || row.Selected != node.Selected;
  // An unchanged row causes no dataChanged, so a refill or refresh repaints only what differs.
  if (!changed) return false;
  row.Caption = caption;
  // Kept in step with the caption, so that the next refill matches against what the row shows now,
  // even after a rename in place.
  row.Stem = Stem(node.Caption);
  row.Data = DataOf(node);
  row.State = node.StateImage;
  row.Image = node.Image;
  row.SelectedImage = node.SelectedImage;
  row.Colour = colour;
  row.Selected = node.Selected;
  return true;
}

void GuideItemModel::TellChanged(TRow& row) {
  const QModelIndex index = IndexOfRow(row);
  emit dataChanged(index, index);
}

// Rereads the nodes already bound and never adds, removes or moves rows; when the set of nodes
// changes, Follow is needed instead. Starts below the root, which has no node to read.
void GuideItemModel::Refresh() {
  for (const auto& child : root_->Children)
    Walk(*child, [this](TRow& row) {
      if (TakeNodeState(row)) TellChanged(row);
    });
}

void GuideItemModel::Walk(TRow& row, const std::function<void(TRow&)>& visit) {
  visit(row);
  for (const auto& child : row.Children) Walk(*child, visit);
}

// ---- Finding rows ------------------------------------------------------------------------------

TGuideNode* GuideItemModel::NodeOf(const QModelIndex& index) const {
  const TRow* row = RowOf(index);
  return row != nullptr ? row->Node : nullptr;
}

QModelIndex GuideItemModel::IndexOf(const TGuideNode* node) const {
  // Looks the address up without dereferencing it, so null or an unknown node gives an invalid
  // index.
  const auto it = rows_.find(node);
  return it == rows_.end() ? QModelIndex() : IndexOfRow(*it->second);
}

QModelIndex GuideItemModel::IndexOfRow(const TRow& row) const {
  // Qt expects the invalid index as the parent of top-level rows.
  if (&row == root_.get()) return {};
  return createIndex(row.Position, 0, const_cast<TRow*>(&row));
}

GuideItemModel::TRow* GuideItemModel::RowOf(const QModelIndex& index) const {
  // The cast relies on the index coming from this model, where IndexOfRow stored the row's
  // address.
  return index.isValid() ? static_cast<TRow*>(index.internalPointer()) : nullptr;
}

// ---- The item model ----------------------------------------------------------------------------

QModelIndex GuideItemModel::index(int row, int column, const QModelIndex& parent) const {
  const TRow* up = parent.isValid() ? RowOf(parent) : root_.get();
  if (column != 0 || row < 0 || row >= static_cast<int>(up->Children.size())) return {};
  return IndexOfRow(*up->Children[static_cast<std::size_t>(row)]);
}

QModelIndex GuideItemModel::parent(const QModelIndex& child) const {
  const TRow* row = RowOf(child);
  if (row == nullptr || row->Parent == nullptr) return {};
  return IndexOfRow(*row->Parent);
}

int GuideItemModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only the first column has children.
  if (parent.column() > 0) return 0;
  const TRow* row = parent.isValid() ? RowOf(parent) : root_.get();
  return static_cast<int>(row->Children.size());
}

int GuideItemModel::columnCount(const QModelIndex&) const { return 1; }

QVariant GuideItemModel::data(const QModelIndex& index, int role) const {
  const TRow* row = RowOf(index);
  if (row == nullptr) return {};
  switch (role) {
    case Qt::DisplayRole: return row->Caption;
    case Qt::DecorationRole: return StateIconTreeView::StateNodeIcon(row->State, row->Image, row->SelectedImage);
    case Qt::ForegroundRole:
      // Sources draw silver when disabled, red with bad geometry.
      if (row->Colour == TGuideCaptionColour::Red) return QColor(255, 0, 0);
      if (row->Colour == TGuideCaptionColour::Silver) return QColor(192, 192, 192);
      return {};
    // The highlight follows the node's own Selected flag as last copied by TakeNodeState.
    case Qt::BackgroundRole: return row->Selected ? QVariant(selectedBrush_) : QVariant();
    default: return {};
  }
}

Qt::ItemFlags GuideItemModel::flags(const QModelIndex& index) const {
  // The invalid index stands for the empty area around the rows, which thereby takes drops too.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}
