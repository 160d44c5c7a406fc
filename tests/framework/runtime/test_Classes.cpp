/*
 * Drives the runtime's streams, lists, string lists, components, collections and update brackets
 * through their public calls, and compares exact contents, positions, messages and event counts.
 * What happens inside destructors is made visible by small helper classes: one keeps a running
 * count of live objects, the others append lines to a log. The count and one of the logs live at
 * namespace level and are shared by whatever runs in the process, so a test must begin by clearing
 * the log or leave the count at zero. Within a test the steps build on each other, so moving a
 * line changes what later ones expect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnsiCodePage.h"
#include "framework/runtime/Classes.h"

TEST(Streams, ReadBufferShortRaises)
{
    TMemoryStream m;
    uint8_t b[4] = {1, 2, 3, 4};
    m.WriteBuffer(b, 4);
    // Two of the four bytes remain from here, so a request for four cannot be filled and has to
    // raise rather than return a short count.
    m.SetPosition(2);
    uint8_t r[4];
    try {
        m.ReadBuffer(r, 4);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), u"Stream read error");
    }
    m.SetPosition(0);
    m.ReadBuffer(r, 4);
    EXPECT_EQ(r[3], 4);
}

TEST(Streams, MemoryStreamSeekSizeAndGaps)
{
    TMemoryStream m;
    EXPECT_EQ(m.Size(), 0);
    // Seeking past the end is allowed. The write then lands at 10, making the size 10 + 4 = 14,
    // and the skipped bytes 0 to 9 must read as zero.
    m.Seek(10, soBeginning);
    m.WriteValue<uint32_t>(0x11223344);
    EXPECT_EQ(m.Size(), 14);
    EXPECT_EQ(static_cast<uint8_t*>(m.Memory())[5], 0);
    // The lowest byte of 0x11223344 comes first, so the value is stored little-endian.
    EXPECT_EQ(static_cast<uint8_t*>(m.Memory())[10], 0x44);
    // Seek returns the new absolute position: 14 - 4 = 10.
    EXPECT_EQ(m.Seek(-4, soEnd), 10);
    EXPECT_EQ(m.ReadValue<uint32_t>(), 0x11223344u);
    // The read left the position at 14. Shrinking to 5 must pull it back to the new end.
    m.SetSize(5);
    EXPECT_EQ(m.Position(), 5);
    m.SetSize(8);
    EXPECT_EQ(static_cast<uint8_t*>(m.Memory())[7], 0);
    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
}

TEST(Streams, CopyFromZeroCopiesWholeSource)
{
    TMemoryStream src, dst;
    std::string text = "hello world";
    src.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
    // A count of 0 ignores this position and copies all 11 bytes from the start. A count above 0
    // copies from the current position, so 5 bytes from 6 give "world".
    src.SetPosition(6);
    EXPECT_EQ(dst.CopyFrom(&src, 0), 11);
    EXPECT_EQ(std::string(static_cast<char*>(dst.Memory()), 11), text);
    src.SetPosition(6);
    TMemoryStream part;
    EXPECT_EQ(part.CopyFrom(&src, 5), 5);
    EXPECT_EQ(std::string(static_cast<char*>(part.Memory()), 5), "world");
    // Only 3 of the 11 bytes are left after position 8, so a copy of 5 raises instead of
    // delivering a part.
    src.SetPosition(8);
    EXPECT_THROW(part.CopyFrom(&src, 5), EReadError);
}

TEST(Streams, FileStreamRoundTripAndErrors)
{
    // The random number keeps runs from meeting in the same folder. Two levels are missing here,
    // and ForceDirectories has to create both.
    String dir = GetTempDirectory() + u"lm_rt_test_" + IntToStr(Random(1000000)) + u"\\sub";
    ASSERT_TRUE(ForceDirectories(dir));
    ASSERT_TRUE(DirectoryExists(dir));
    String name = dir + u"\\файл.bin";
    {
        // The inner block closes the file before its size is checked and before it is opened again
        // with other sharing.
        TFileStream f(name, fmCreate);
        f.WriteValue<int32_t>(-2);
        f.WriteValue<uint16_t>(7);
    }
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(FileSizeOf(name), 6);
    {
        TFileStream f(name, fmOpenReadWrite | fmShareDenyWrite);
        EXPECT_EQ(f.Size(), 6);
        EXPECT_EQ(f.ReadValue<int32_t>(), -2);
        // Cuts off the 16-bit value and leaves the 32-bit one, which is why the later load finds 4
        // bytes.
        f.SetSize(4);
        EXPECT_EQ(f.Size(), 4);
    }
    TMemoryStream m;
    m.LoadFromFile(name);
    EXPECT_EQ(m.Size(), 4);
    // A file that cannot be opened and one that cannot be created raise different classes. A
    // folder opened as a file counts as a failed open.
    EXPECT_THROW(TFileStream(dir + u"\\missing", fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(dir + u"\\no\\such\\x", fmCreate), EFCreateError);
    EXPECT_THROW(TFileStream(dir, fmOpenRead), EFOpenError);
    String moved = dir + u"\\moved.bin";
    EXPECT_TRUE(RenameFile(name, moved));
    EXPECT_FALSE(FileExists(name));
    EXPECT_TRUE(DeleteFile(moved));
    // Deleting a file that is already gone reports false and does not raise.
    EXPECT_FALSE(DeleteFile(moved));
    // The folders go last and from the inside out, since a folder must be empty before it can be
    // removed.
    EXPECT_TRUE(RemoveDir(dir));
    EXPECT_TRUE(RemoveDir(ExtractFileDir(dir)));
}

TEST(Lists, TListOperationsAndBounds)
{
    int a = 1, b = 2, c = 3;
    TList l;
    l.Add(&a);
    l.Add(&b);
    // The order is now c, a, b. Move(0, 2) below makes it a, b, c, and Exchange(0, 1) then makes
    // it b, a, c.
    l.Insert(0, &c);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.First(), &c);
    EXPECT_EQ(l.Last(), &b);
    l.Move(0, 2);
    EXPECT_EQ(l.IndexOf(&c), 2);
    l.Exchange(0, 1);
    EXPECT_EQ(l[0], &b);
    // Remove returns the index the item had, or -1 when it is not in the list; Extract returns the
    // pointer itself, or null.
    EXPECT_EQ(l.Remove(&a), 1);
    EXPECT_EQ(l.Remove(&a), -1);
    EXPECT_EQ(l.Extract(&b), &b);
    EXPECT_EQ(l.Extract(&b), nullptr);
    try {
        l.Items(5);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), u"List index out of bounds (5)");
    }
    EXPECT_THROW(l.Delete(-1), EListError);
    int v[5] = {5, 3, 4, 3, 1};
    TList s;
    for (int& x : v) s.Add(&x);
    // The callback receives the stored pointers themselves, not pointers to the list's slots as
    // qsort would pass. Subtracting is fine for these small values but could overflow for large
    // ones.
    s.Sort([](void* p, void* q) { return *static_cast<int*>(p) - *static_cast<int*>(q); });
    EXPECT_EQ(*static_cast<int*>(s[0]), 1);
    // Values alone could not tell the two threes apart, so the addresses are compared.
    EXPECT_EQ(s[1], &v[1]);  // equal items keep their order
    EXPECT_EQ(s[2], &v[3]);
    EXPECT_EQ(*static_cast<int*>(s[4]), 5);
}

namespace {
// Number of TCounted objects alive now. A list that frees an object lowers it, which shows
// ownership without touching freed memory.
int Live = 0;
struct TCounted : TObject {
    TCounted() { ++Live; }
    ~TCounted() override { --Live; }
};
}  // namespace

TEST(Lists, ObjectListOwnsItsObjects)
{
    {
        TObjectList l;
        l.Add(new TCounted);
        l.Add(new TCounted);
        auto* keep = new TCounted;
        l.Add(keep);
        EXPECT_EQ(Live, 3);
        l.Delete(0);
        EXPECT_EQ(Live, 2);
        // Extract hands the object back without freeing it, so the count stays at 2 and the test
        // must delete it.
        EXPECT_EQ(l.Extract(keep), keep);
        EXPECT_EQ(Live, 2);
        delete keep;
        // One object is left in the list. The new one raises the count to 2, and freeing the
        // replaced one brings it back to 1.
        l.SetItems(0, new TCounted);
        EXPECT_EQ(Live, 1);
    }
    EXPECT_EQ(Live, 0);
    TObjectList notOwning(false);
    // This object is on the stack, so a list that tried to free it would corrupt the heap.
    TCounted x;
    notOwning.Add(&x);
    notOwning.Clear();
    EXPECT_EQ(Live, 1);
}

TEST(StringLists, TextCommaAndDelimited)
{
    TStringList l;
    // CR LF, a lone LF and a lone CR each end a line, so the two CRs after "c" enclose an empty
    // one. Text() writes every break back as CR LF.
    l.SetText(u"a\r\nb\nc\r\rd");
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[3], u"");
    EXPECT_EQ(l.Text(), u"a\r\nb\r\nc\r\n\r\nd\r\n");
    // A closing break ends the last line and does not start another.
    l.SetText(u"x\r\n");
    EXPECT_EQ(l.Count(), 1);

    // Blanks around items are dropped, quotes protect blanks inside an item, and a doubled quote
    // stands for one. Writing it back quotes just the items that need it.
    l.SetCommaText(u"a, \"b c\",\"d\"\"e\",,f ");
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0], u"a");
    EXPECT_EQ(l[1], u"b c");
    EXPECT_EQ(l[2], u"d\"e");
    EXPECT_EQ(l[3], u"");
    EXPECT_EQ(l[4], u"f");
    EXPECT_EQ(l.CommaText(), u"a,\"b c\",\"d\"\"e\",,f");
    l.SetCommaText(u"a b,");
    ASSERT_EQ(l.Count(), 3);  // a blank splits too; a trailing delimiter adds an empty item
    EXPECT_EQ(l[2], u"");

    l.SetDelimiter(u'|');
    l.SetQuoteChar(u'\'');
    // With strict delimiters a blank is ordinary text, so "a b" stays one item and needs no quotes
    // when written.
    l.SetStrictDelimiter(true);
    l.SetDelimitedText(u"a b|'c|d'|e");
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l[0], u"a b");
    EXPECT_EQ(l[1], u"c|d");
    EXPECT_EQ(l.DelimitedText(), u"a b|'c|d'|e");
}

TEST(StringLists, NamesAndValues)
{
    TStringList l;
    l.Add(u"A=B=C");
    l.Add(u"noequals");
    l.Add(u"key=");
    // The name ends at the first "=", so the rest, "B=C", is the value. Names are matched without
    // regard to case.
    EXPECT_EQ(l.Values(u"a"), u"B=C");
    EXPECT_EQ(l.Names(0), u"A");
    EXPECT_EQ(l.ValueFromIndex(0), u"B=C");
    EXPECT_EQ(l.Values(u"noequals"), u"");
    EXPECT_EQ(l.IndexOfName(u"KEY"), 2);
    // An unknown name is appended as a new line, while a known one has its line replaced in place.
    l.SetValues(u"new", u"1");
    EXPECT_EQ(l[3], u"new=1");
    l.SetValues(u"A", u"2");
    EXPECT_EQ(l[0], u"A=2");
    // Setting an empty value removes the whole line rather than leaving "A=".
    l.SetValues(u"a", u"");
    EXPECT_EQ(l.IndexOfName(u"A"), -1);
}

TEST(StringLists, SortedAndDuplicates)
{
    TStringList l;
    l.SetSorted(true);
    for (const char16_t* s : {u"pear", u"Apple", u"banana", u"apple"}) l.Add(s);
    ASSERT_EQ(l.Count(), 3);  // "apple" is a duplicate of "Apple" without case
    EXPECT_EQ(l[0], u"Apple");
    EXPECT_EQ(l[2], u"pear");
    EXPECT_EQ(l.IndexOf(u"BANANA"), 1);
    // A position chosen by the caller could break the sort order, so Insert is refused on a sorted
    // list.
    EXPECT_THROW(l.Insert(0, u"x"), EStringListError);
    l.SetDuplicates(dupError);
    EXPECT_THROW(l.Add(u"PEAR"), EStringListError);
    // Duplicates are judged when an item is added: the same "PEAR" that just raised is now kept as
    // a fourth item.
    l.SetDuplicates(dupAccept);
    l.Add(u"PEAR");
    EXPECT_EQ(l.Count(), 4);
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf(u"BANANA"), -1);
}

TEST(StringLists, ChangeEventsBracketed)
{
    TStringList l;
    int changes = 0;
    l.OnChange = [&](TObject*) { ++changes; };
    l.Add(u"a");
    EXPECT_EQ(changes, 1);
    // Two additions inside the bracket give one event at EndUpdate, so the count goes from 1 to 2
    // and not to 3.
    l.BeginUpdate();
    l.Add(u"b");
    l.Add(u"c");
    l.EndUpdate();
    EXPECT_EQ(changes, 2);
}

TEST(StringLists, LoadPicksEncodingByBom)
{
    // The UTF-16 rows pass their length, 6, because a std::string built from the bare literal
    // would stop at the first zero byte.
    struct { std::string bytes; String line; } cases[] = {
        {"\xEF\xBB\xBFh\xC3\xA9", u"hé"},
        {std::string("\xFF\xFEh\0\xE9\0", 6), u"hé"},
        {std::string("\xFE\xFF\0h\0\xE9", 6), u"hé"},
        {"h\xE9", u"hé"}};  // no mark: the ANSI code page (1252 here)
    TAnsiCodePageScope CodePage(1252);
    for (auto& c : cases) {
        TStringStream s(c.bytes);
        TStringList l;
        if (AnsiCodePage() != 1252 && c.bytes[0] == 'h') continue;
        l.LoadFromStream(&s);
        ASSERT_EQ(l.Count(), 1);
        EXPECT_EQ(l[0], c.line);
        // Saved again in the encoding it came in, with its mark.
        TStringStream out(RawByteString{});
        // Saving ends the last line with a break, so the expected bytes are the input plus CR LF
        // in the same encoding, with two bytes per character and the matching byte order for
        // UTF-16.
        l.SaveToStream(&out);
        EXPECT_EQ(out.Bytes(), c.bytes + (c.bytes[0] == 'h' || c.bytes[0] == '\xEF' ? std::string("\r\n") :
                                          c.bytes[0] == '\xFF' ? std::string("\r\0\n\0", 4) : std::string("\0\r\0\n", 4)));
    }
}

TEST(Persistent, AssignErrorText)
{
    TStringList l;
    TPersistent p;
    try {
        p.Assign(&l);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Cannot assign a TStringList to a TPersistent");
    }
    try {
        // A null source raises the same error class, with "nil" in place of a class name.
        l.Assign(nullptr);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Cannot assign a nil to a TStringList");
    }
    TStringList m;
    m.Add(u"x");
    l.Assign(&m);
    EXPECT_EQ(l.Text(), u"x\r\n");
}

namespace {
std::vector<String> Log;
struct TLogged : TComponent {
    using TComponent::TComponent;
    // Name() still works here because the TComponent part is destroyed after this body.
    ~TLogged() override { Log.push_back(u"free " + Name()); }
    TComponent* Watched = nullptr;
    void Notification(TComponent* C, TOperation Op) override
    {
        TComponent::Notification(C, Op);
        // Watched is cleared on removal so that no pointer to a freed component is left behind.
        if (Op == opRemove && C == Watched) {
            Log.push_back(Name() + u" lost " + C->Name());
            Watched = nullptr;
        }
    }
};
}  // namespace

// Notes, from BeforeDestruction, a value only the most derived class holds.
class TLastLook : public TComponent {
public:
    // The parameter Log hides the namespace-level vector of that name. It is kept by reference, so
    // the caller's vector must outlive the component.
    TLastLook(TComponent* AOwner, std::vector<std::string>& Log, std::string Name)
        : TComponent(AOwner), FLog(Log), FName(std::make_unique<std::string>(std::move(Name)))
    {
    }
    String ClassName() const override { return u"TLastLook"; }
    // Reads FName, which exists only until this class's destructor has run. A call made later,
    // from a base destructor, would not reach this override at all.
    void BeforeDestruction() override
    {
        TComponent::BeforeDestruction();
        FLog.push_back("before " + *FName + ((ComponentState() & csDestroying) ? " destroying" : ""));
    }
    ~TLastLook() override { FLog.push_back("destructor " + *FName); }

private:
    std::vector<std::string>& FLog;
    std::unique_ptr<std::string> FName;
};

TEST(Components, FreeingCallsBeforeDestructionOnTheWholeObjectFirst)
{
    std::vector<std::string> log;
    // Owner destruction: each owned component's last look precedes its destructor.
    auto* owner = new TLastLook(nullptr, log, "owner");
    new TLastLook(owner, log, "a");
    new TLastLook(owner, log, "b");
    // The owner's own destructor body runs before its components are freed, newest first, and each
    // one's "before" line comes directly ahead of its "destructor" line.
    delete owner;
    EXPECT_EQ(log, (std::vector<std::string>{"before owner destroying", "destructor owner", "before b destroying",
                                             "destructor b", "before a destroying", "destructor a"}));
    // FreeAndNil, a base pointer, a unique_ptr.
    log.clear();
    TLastLook* single = new TLastLook(nullptr, log, "single");
    FreeAndNil(single);
    TObject* base = new TLastLook(nullptr, log, "base");
    delete base;
    { std::unique_ptr<TComponent> held(new TLastLook(nullptr, log, "held")); }
    EXPECT_EQ(log, (std::vector<std::string>{"before single destroying", "destructor single",
                                             "before base destroying", "destructor base", "before held destroying",
                                             "destructor held"}));
}

TEST(Components, OwnerFreesInReverseOrderAndNotifies)
{
    Log.clear();
    auto* owner = new TLogged(nullptr);
    owner->SetName(u"owner");
    auto* a = new TLogged(owner);
    a->SetName(u"a");
    auto* b = new TLogged(owner);
    b->SetName(u"b");
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->Components(1), b);
    EXPECT_EQ(owner->FindComponent(u"A"), a);
    // Names must be unique within an owner regardless of case, and must not start with a digit.
    // Both refusals leave b with its old name, as the log below shows.
    EXPECT_THROW(b->SetName(u"A"), EComponentError);
    EXPECT_THROW(b->SetName(u"1x"), EComponentError);

    // A sibling hears of the removal through the owner; an outsider through FreeNotification.
    auto* outsider = new TLogged(nullptr);
    outsider->SetName(u"out");
    outsider->Watched = a;
    // The outsider shares no owner with a, so without this registration it would not hear of the
    // removal and Watched would dangle.
    a->FreeNotification(outsider);
    b->Watched = a;
    delete a;
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(Log, (std::vector<String>{u"free a", u"out lost a", u"b lost a"}));
    Log.clear();
    new TLogged(owner);
    owner->Components(1)->SetName(u"c");
    delete owner;  // its own destructor body first, then what it owns, newest first
    EXPECT_EQ(Log, (std::vector<String>{u"free owner", u"free c", u"free b"}));
    // It has no owner, so the test has to free it.
    delete outsider;
}

namespace {
struct TNamedItem : TCollectionItem {
    // The name is fixed from the index at construction and never follows later moves, which lets
    // the test track each item.
    explicit TNamedItem(TCollection* C) : TCollectionItem(C), Name(Format(u"item%d", {Index()})) {}
    String Name;
    void Assign(TPersistent* Source) override
    {
        // The added mark tells a copied item from one the target collection named itself.
        if (auto* s = dynamic_cast<TNamedItem*>(Source)) Name = s->Name + u"'";
        else TCollectionItem::Assign(Source);
    }
};
}  // namespace

TEST(Collections, ItemsIndexesAndAssign)
{
    TOwnedCollectionOf<TNamedItem> c;
    int changes = 0;
    c.OnChange = [&](TObject*) { ++changes; };
    c.Add();
    c.Add();
    // The item is created at the end, where it becomes "item2", and then moved to the front:
    // item2, item0, item1.
    TNamedItem* first = c.Insert(0);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(first->Name, u"item2");  // named by its index when it was made
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(c[1]->Name, u"item0");
    EXPECT_EQ(c.FindItemID(first->ID()), first);
    EXPECT_GT(changes, 0);
    // Moves item1 to the front, giving item1, item2, item0. Freeing the first then leaves item2,
    // item0.
    c[2]->SetIndex(0);
    EXPECT_EQ(c[0]->Name, u"item1");
    delete c[0];  // an item leaves its collection when freed
    EXPECT_EQ(c.Count(), 2);
    EXPECT_THROW(c.Items(2), EListError);

    TOwnedCollectionOf<TNamedItem> copy;
    // Gives the target an item of its own, which Assign must replace rather than add to.
    copy.Add();
    changes = 0;
    copy.OnChange = [&](TObject*) { ++changes; };
    copy.Assign(&c);
    EXPECT_EQ(changes, 1);  // one notification for the whole copy
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[0]->Name, u"item2'");
    c.Delete(0);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}

TEST(Brackets, UpdateScopeEndsTheUpdateOnEveryWayOut)
{
    TStringList List;
    int Changes = 0;
    List.OnChange = [&](TObject*) { ++Changes; };
    {
        // The result needs a name: an unnamed temporary would end the update at the end of this
        // statement.
        auto Update = UpdateScope(List);
        List.Add(u"a");
        List.Add(u"b");
        EXPECT_EQ(List.UpdateCount(), 1);
        EXPECT_EQ(Changes, 0);
    }
    EXPECT_EQ(List.UpdateCount(), 0);
    EXPECT_EQ(Changes, 1);
    // SetText fails part-way (a sorted list without duplicates): the update
    // still ends, and the list reports the change once.
    List.SetSorted(true);
    List.SetDuplicates(dupError);
    // Read after the two setters, so a notification they cause is not counted against SetText.
    const int Before = Changes;
    EXPECT_THROW(List.SetText(u"x\ny\nx"), EStringListError);
    EXPECT_EQ(List.UpdateCount(), 0);
    EXPECT_EQ(Changes, Before + 1);
}
