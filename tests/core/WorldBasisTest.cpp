/*
 * Checks the tree of groups that model objects belong to: membership, order, indexes, visibility
 * and the freeing of objects. The objects are owned by a separate list, while groups hold plain
 * pointers to them and each object points back to its group, so both sides must be kept in step.
 * Deleting contents with their objects goes from the group through OnFreeItem to the owning list,
 * which destroys the object. In the other direction, an object destroyed by its list leaves its
 * group, and a destroyed group releases its objects.
 */
#include "core/WorldBasis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/HeadlessUserInteraction.h"
#include "platform/UserInteraction.h"

namespace {

// A model object as the derived classes make them: visible and not yet placed in a group.
struct Thing : TWorldBasis {
  explicit Thing(std::string n) : name(std::move(n)) {
    Visible = true;
    // The -1 stands for no index yet: AddItemToGroup then gives a new one even when asked to keep
    // the old. The base class itself starts with 0.
    IndexInGroup = -1;
  }
  std::string name;
};

// The owning list of the objects, as the commander or the world keeps one, with a root group.
struct Owner {
  std::vector<std::unique_ptr<Thing>> things;
  // Declared after the list so that it is destroyed first: a group being destroyed still writes to
  // the objects left in it, which must be alive then.
  std::unique_ptr<TWorldBasisGroup> root = std::make_unique<TWorldBasisGroup>(nullptr);

  Owner() {
    // The handler holds the address of this Owner, so an Owner must stay where it was made. It is
    // set on the root alone, and deletions in child groups are expected to reach it too.
    root->OnFreeItem = [this](TWorldBasis* item) { Free(item); };
  }
  // The returned pointer stays valid while the list grows, because the vector moves the owning
  // pointers and not the objects. Without a group the object stays loose.
  Thing* Make(const std::string& name, TWorldBasisGroup* group = nullptr) {
    things.push_back(std::make_unique<Thing>(name));
    if (group != nullptr) group->AddItemToGroup(things.back().get(), false);
    return things.back().get();
  }
  // Finds the object by address; one that is not in the list changes nothing. After the call the
  // pointer passed in is dead.
  void Free(TWorldBasis* item) {
    things.erase(std::remove_if(things.begin(), things.end(), [&](const auto& t) { return t.get() == item; }),
                 things.end());
  }
};

std::vector<std::string> Names(const TWorldBasisGroup& group) {
  std::vector<std::string> names;
  // The cast holds because the tests put nothing but Thing objects into the groups they pass here.
  for (TWorldBasis* item : group.Items) names.push_back(static_cast<Thing*>(item)->name);
  return names;
}

TEST(WorldBasis, NewObjectsAndGroups) {
  const TWorldBasis plain;
  EXPECT_FALSE(plain.Visible);
  EXPECT_EQ(plain.WBGroup, nullptr);
  EXPECT_EQ(plain.IndexInGroup, 0);
  Owner owner;
  TWorldBasisGroup& root = *owner.root;
  EXPECT_TRUE(root.Visible);
  EXPECT_EQ(root.ParentGroup, nullptr);
  EXPECT_EQ(root.GroupType, 0);
  TWorldBasisGroup* child = root.AddChildGroup();
  EXPECT_EQ(child->ParentGroup, &root);
  ASSERT_EQ(root.ChildGroups.size(), 1u);
  EXPECT_EQ(root.ChildGroups[0].get(), child);
}

TEST(WorldBasis, AddingKeepsOneMembership) {
  Owner owner;
  TWorldBasisGroup& a = *owner.root;
  // The two groups get different numbers before anything is added, so the GroupID an object takes
  // over shows which group it joined last.
  a.GroupID = 3;
  TWorldBasisGroup* b = a.AddChildGroup();
  b->GroupID = 8;
  Thing* x = owner.Make("x", &a);
  Thing* y = owner.Make("y", &a);
  EXPECT_EQ(y->IndexInGroup, 1);
  EXPECT_EQ(y->GroupID, 3);

  // A wrong index on purpose: if adding again took the object out and appended it, the index would
  // go back to 1.
  y->IndexInGroup = 7;
  a.AddItemToGroup(y, false);
  EXPECT_EQ(Names(a), (std::vector<std::string>{"x", "y"})) << "adding again changes nothing";
  EXPECT_EQ(y->IndexInGroup, 7);

  // No removal comes first; joining b must itself take x out of a.
  b->AddItemToGroup(x, false);
  EXPECT_EQ(Names(a), std::vector<std::string>{"y"});
  EXPECT_EQ(Names(*b), std::vector<std::string>{"x"});
  EXPECT_EQ(x->WBGroup, b);
  EXPECT_EQ(x->GroupID, 8);
  EXPECT_EQ(x->IndexInGroup, 0);

  b->DeleteItemFromGroup(x);
  EXPECT_TRUE(b->Items.empty());
  EXPECT_EQ(x->WBGroup, nullptr);
  EXPECT_EQ(x->GroupID, -1);
  EXPECT_EQ(x->IndexInGroup, 0) << "the index is left as it was";
  b->DeleteItemFromGroup(y);
  EXPECT_EQ(y->WBGroup, &a) << "an object of another group is ignored";
}

TEST(WorldBasis, KeepIndexOnAdding) {
  const struct {
    bool keep;
    // Two objects are already in the group, so a newly given index is 2. An old index survives
    // only when keeping is asked for and it is not -1.
    int before, after;
  } cases[] = {{true, 5, 5}, {true, -1, 2}, {false, 5, 2}, {false, -1, 2}};
  for (const auto& c : cases) {
    // A new owner for each case keeps the count before the addition at two.
    Owner owner;
    owner.Make("a", owner.root.get());
    owner.Make("b", owner.root.get());
    Thing* t = owner.Make("t");
    t->IndexInGroup = c.before;
    owner.root->AddItemToGroup(t, c.keep);
    EXPECT_EQ(t->IndexInGroup, c.after) << c.keep << " " << c.before;
  }
}

TEST(WorldBasis, ShiftingToTheParentReversesTheOrder) {
  Owner owner;
  TWorldBasisGroup& root = *owner.root;
  owner.Make("r", &root);
  TWorldBasisGroup* g = root.AddChildGroup();
  for (const char* n : {"x", "y", "z"}) owner.Make(n, g);
  // The objects leave from the last to the first and are appended behind r, which turns x, y, z
  // into z, y, x.
  g->ShiftItemsToParent();
  EXPECT_TRUE(g->Items.empty());
  EXPECT_EQ(Names(root), (std::vector<std::string>{"r", "z", "y", "x"}));
  for (size_t i = 0; i < root.Items.size(); ++i) {
    EXPECT_EQ(root.Items[i]->IndexInGroup, static_cast<int>(i));
    EXPECT_EQ(root.Items[i]->WBGroup, &root);
  }
  root.ShiftItemsToParent();
  EXPECT_EQ(root.Items.size(), 4u) << "a root group keeps its objects";
}

TEST(WorldBasis, DeleteContentsWithoutObjectsCollectsThemAbove) {
  Owner owner;
  TWorldBasisGroup& root = *owner.root;
  owner.Make("r1", &root);
  owner.Make("r2", &root);
  TWorldBasisGroup* first = root.AddChildGroup();
  owner.Make("a", first);
  owner.Make("b", first);
  TWorldBasisGroup* second = root.AddChildGroup();
  owner.Make("c", second);
  owner.Make("d", second);
  // The child groups are emptied from the last to the first, and each from its end: second gives
  // d, c and then first gives b, a, behind the root's own two.
  root.DeleteContents(false);
  EXPECT_TRUE(root.ChildGroups.empty());
  EXPECT_EQ(Names(root), (std::vector<std::string>{"r1", "r2", "d", "c", "b", "a"}));
  EXPECT_EQ(owner.things.size(), 6u) << "nothing is freed";

  // On a non-root group everything below it ends in its parent.
  TWorldBasisGroup* g = root.AddChildGroup();
  TWorldBasisGroup* h = g->AddChildGroup();
  owner.Make("g1", g);
  owner.Make("h1", h);
  // h1 moves up into g behind g1, and emptying g from its end then puts h1 before g1 in the root.
  g->DeleteContents(false);
  EXPECT_TRUE(g->Items.empty());
  EXPECT_TRUE(g->ChildGroups.empty());
  EXPECT_EQ(Names(root), (std::vector<std::string>{"r1", "r2", "d", "c", "b", "a", "h1", "g1"}));
}

TEST(WorldBasis, DeleteContentsWithObjectsHasTheOwnerFreeThem) {
  Owner owner;
  TWorldBasisGroup& root = *owner.root;
  // Belongs to no group, so it must outlive the deletion.
  Thing* keep = owner.Make("keep");
  TWorldBasisGroup* g = root.AddChildGroup();
  TWorldBasisGroup* h = g->AddChildGroup();
  owner.Make("g1", g);
  owner.Make("h1", h);
  owner.Make("h2", h);
  g->DeleteContents(true);
  EXPECT_TRUE(g->Items.empty());
  EXPECT_TRUE(g->ChildGroups.empty());
  ASSERT_EQ(owner.things.size(), 1u);
  EXPECT_EQ(owner.things[0].get(), keep);

  // Without an owner to free them the objects only leave the group.
  TWorldBasisGroup orphanRoot(nullptr);
  // This object lives on the stack and no handler is set, so the group may drop it but must not
  // try to free it.
  Thing loose("loose");
  orphanRoot.AddItemToGroup(&loose, false);
  orphanRoot.DeleteContents(true);
  EXPECT_TRUE(orphanRoot.Items.empty());
  EXPECT_EQ(loose.WBGroup, nullptr);
}

TEST(WorldBasis, NoDanglingReferencesEitherWay) {
  Owner owner;
  TWorldBasisGroup* g = owner.root->AddChildGroup();
  Thing* x = owner.Make("x", g);
  owner.Make("y", g);
  owner.Free(x);  // the owning list frees an object still in a group
  EXPECT_EQ(Names(*g), std::vector<std::string>{"y"});

  Thing* y = owner.things[0].get();
  // Ownership passes to the caller, so g stays valid as long as taken holds it. A second request
  // finds no such child and returns null.
  std::unique_ptr<TWorldBasisGroup> taken = owner.root->TakeChildGroup(g);
  ASSERT_EQ(taken.get(), g);
  EXPECT_TRUE(owner.root->ChildGroups.empty());
  EXPECT_EQ(owner.root->TakeChildGroup(g), nullptr);
  taken.reset();  // destroying a group releases what is still in it
  EXPECT_EQ(y->WBGroup, nullptr);
  EXPECT_EQ(y->GroupID, -1);
}

TEST(WorldBasis, CountsAndIndexes) {
  Owner owner;
  TWorldBasisGroup& root = *owner.root;
  EXPECT_EQ(root.AllItemsCount(), 0);
  owner.Make("a", &root);
  owner.Make("b", &root);
  TWorldBasisGroup* child = root.AddChildGroup();
  for (const char* n : {"c", "d", "e"}) owner.Make(n, child);
  // The count goes down the tree: two objects of the root and three of the child.
  EXPECT_EQ(root.AllItemsCount(), 5);
  EXPECT_EQ(child->AllItemsCount(), 3);
  // Both indexes are spoiled so that the refresh has to rebuild them from the order in Items.
  root.Items[0]->IndexInGroup = 9;
  root.Items[1]->IndexInGroup = 9;
  root.RefreshIndexes();
  EXPECT_EQ(root.Items[0]->IndexInGroup, 0);
  EXPECT_EQ(root.Items[1]->IndexInGroup, 1);
}

TEST(WorldBasis, ShowingAndHiding) {
  Owner owner;
  TWorldBasisGroup& root = *owner.root;
  Thing* r = owner.Make("r", &root);
  TWorldBasisGroup* child = root.AddChildGroup();
  Thing* c = owner.Make("c", child);
  TWorldBasisGroup* grandchild = child->AddChildGroup();
  Thing* g = owner.Make("g", grandchild);

  root.HideAll();
  EXPECT_TRUE(root.Visible) << "the root stays visible";
  EXPECT_FALSE(child->Visible);
  EXPECT_FALSE(grandchild->Visible);
  EXPECT_FALSE(r->Visible || c->Visible || g->Visible);
  root.ShowAll();
  EXPECT_TRUE(child->Visible && grandchild->Visible && r->Visible && c->Visible && g->Visible);

  child->HideAllChildItems();
  EXPECT_FALSE(c->Visible);
  EXPECT_TRUE(child->Visible && g->Visible && r->Visible) << "only the group's own objects";
  child->ShowAllChildItems();
  EXPECT_TRUE(c->Visible);
  // A hidden object beside the visible c lets the inversion be seen in both directions.
  owner.Make("c2", child)->Visible = false;
  child->InvertShow();
  EXPECT_FALSE(c->Visible);
  EXPECT_TRUE(child->Items[1]->Visible);
  EXPECT_TRUE(g->Visible) << "child groups are left alone";
}

TEST(WorldBasis, SortingIsLeftToDerivedGroups) {
  TWorldBasisGroup group(nullptr);
  // The base group has no order of its own to sort by, so a derived group must override these
  // three before they are called.
  EXPECT_THROW(group.Sort(0, false), EAbstractError);
  EXPECT_THROW(group.DoSort(), EAbstractError);
  EXPECT_THROW(group.UnSort(), EAbstractError);
}

TEST(WorldBasis, ASubGroupIsAskedForWithTheNextNumberAndAddedByItsName) {
  TWorldBasisGroup root(nullptr);
  root.AddChildGroup();
  const platform::TextQuestion question = root.SubGroupQuestion();
  EXPECT_EQ(question.caption, "Добавление группы");
  EXPECT_EQ(question.prompt, "Введите название группы");
  // The number is the count of child groups plus one, and asking adds nothing: with one child the
  // proposal is 2, and after the addition below it is 3.
  EXPECT_EQ(question.proposal, "Группа 2");
  TWorldBasisGroup* added = root.AddSubGroup("Фасад север");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GroupName, "Фасад север");
  EXPECT_EQ(added->ParentGroup, &root);
  EXPECT_EQ(root.ChildGroups.size(), 2u);
  EXPECT_EQ(root.SubGroupQuestion().proposal, "Группа 3");
}

}  // namespace
