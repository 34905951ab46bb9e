#pragma once
// The object tree's nodes as a Qt item model. A refill of the tree model (TGuideTree) builds its
// nodes afresh; Follow then changes only the rows that differ from what the view shows, so that a
// command on a district of thousands of buildings moves a few rows instead of rebuilding the
// view, and the view keeps its expanded branches, its current row and its scroll position.
//
// A row keeps a copy of what it shows and of what identifies its node (the model object, the
// picture and the caption without its count): the view never reads a node the tree model may
// already have replaced, and a refilled node is matched to the row of its predecessor by those.

#include <QAbstractItemModel>
#include <QBrush>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "views/inspector/GuideTree.h"

class GuideItemModel : public QAbstractItemModel {
 public:
  explicit GuideItemModel(QObject* parent = nullptr);
  ~GuideItemModel() override;

  // Brings the rows to the tree model's nodes: rows whose node is still there stay (renamed,
  // repictured or moved among their siblings as needed), rows of nodes gone leave, new nodes get
  // rows. Returns the new rows whose nodes start expanded.
  std::vector<QModelIndex> Follow(const TGuideTree& tree);
  // Tells the view of the rows whose caption, pictures, colour or selection changed in place
  // since the last Follow (a rename, a visibility switch, a new selection).
  void Refresh();

  TGuideNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const TGuideNode* node) const;
  // The background of the rows of selected nodes.
  void SetSelectedBrush(const QBrush& brush) { selectedBrush_ = brush; }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct TRow;
  
  QModelIndex IndexOfRow(const TRow& row) const;
  TRow* RowOf(const QModelIndex& index) const;
  std::unique_ptr<TRow> MakeRow(TGuideNode& node, TRow& parent, std::vector<TRow*>& expanded);
  void Reconcile(TRow& parent, const std::vector<std::unique_ptr<TGuideNode>>& nodes, std::vector<TRow*>& expanded);
  std::vector<TRow*> Match(TRow& parent, const std::vector<std::unique_ptr<TGuideNode>>& nodes) const;
  void RemoveUnmatched(TRow& parent);
  void InsertRows(TRow& parent, const std::vector<std::unique_ptr<TGuideNode>>& nodes, std::size_t first,
                  std::size_t last, std::vector<TRow*>& expanded);
  void MoveRow(TRow& parent, int from, int to);
  void Renumber(TRow& parent, std::size_t from, std::size_t to);
  void Walk(TRow& row, const std::function<void(TRow&)>& visit);
  bool TakeNodeState(TRow& row) const;
  void TellChanged(TRow& row);

  const TGuideTree* tree_ = nullptr;
  std::unique_ptr<TRow> root_;
  std::unordered_map<const TGuideNode*, TRow*> rows_;
  QBrush selectedBrush_;
};
