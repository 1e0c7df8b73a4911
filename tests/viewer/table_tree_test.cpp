/*
 * Tests how CreateTree turns a TNIT into a display tree. Each of the actual and other tables that
 * has sections becomes one root, holding a node per present section with its header fields,
 * descriptor loops, entries and a CRC verdict. Sections are built in memory with small descriptor
 * makers and sealed, so lengths and CRC match the content, and the rendered text or chosen nodes
 * are then compared. Further tests cover the frequency summary AddTSEntryNodes puts on an entry
 * node, containers of another kind, an encoding error partway through a table, and the row
 * colours.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "descriptors/logical_channel.h"
#include "descriptors/network.h"
#include "nit/nit_table.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "support/core_fixtures.h"
#include "support/nit_fixtures.h"
#include "viewer/table_tree.h"
#include "viewer/viewer_test_util.h"

namespace quillon {
namespace {

using test::Entry;
using test::FixLengths;
using test::NetworkNameDescriptor;
using test::SetGeneratedHeader;
using test::Shown;

// Cable delivery descriptor with a BCD frequency. The other fields are fixed so that their
// displayed meanings are known, such as RS(204/188) and 64 QAM.
std::unique_ptr<TBasicDescriptor> Cable(uint32_t bcdFrequency) {
  auto d = std::make_unique<TCableDelivSysDescriptor>();
  // 11 payload bytes, the length shown for the cable descriptor in the expected tree.
  d->Length = 11;
  d->Freq = bcdFrequency;
  d->ReservedFU = 0xFFF;
  d->FECo = 2;
  d->Modu = 3;
  d->Symb = 0x0069000;
  d->FECi = 15;
  return d;
}

std::unique_ptr<TBasicDescriptor> Terrestrial(uint32_t tenHertz) {
  auto d = std::make_unique<TTerrestDelivSysDescriptor>();
  d->Length = 11;
  // The maker's parameter takes the centre frequency in units of 10 Hz: 47400000 gives 474,000
  // MHz.
  d->CentreFreq = tenHertz;
  return d;
}

std::unique_ptr<TBasicDescriptor> Satellite(uint32_t bcdFrequency) {
  auto d = std::make_unique<TSatDelivSysDescriptor>();
  d->Length = 11;
  d->Freq = bcdFrequency;
  return d;
}

// One service, so Length is 3: a 16-bit service ID plus an 8-bit service type.
std::unique_ptr<TBasicDescriptor> ServiceList(uint16_t serviceId, uint8_t type) {
  auto d = std::make_unique<TServiceListDescriptor>();
  d->Service.push_back({serviceId, type});
  d->Length = 3;
  return d;
}

// A section of `table` numbered by the table, header as a generator sets it.
TNISection& NewSection(TNITTable& table, uint16_t networkId = 0x3001) {
  // AddSection returns the new slot's index, under the table's own table ID.
  TNISection& s = *table.Section(table.AddSection(table.TableIdent().TableID));
  // Sets the network ID and version 5. The expected tree shows "Version Number | 5 Bit | 5".
  SetGeneratedHeader(s, networkId, 5);
  return s;
}

// Lengths from the content and a CRC over it.
void Seal(TNISection& s) {
  // Lengths go first because the CRC covers the length fields as well.
  FixLengths(s);
  s.UpdateCRC();
}

// Each test gets a fresh, empty TNIT, and comma as decimal separator.
class TableTreeTest : public ::testing::Test {
 protected:
  test::SeparatorScope comma{u','};
  TNIT nit;
};

TEST_F(TableTreeTest, SmallNitNodeByNode) {
  TNISection& s = NewSection(*nit.Actual());
  s.NWDesc.push_back(NetworkNameDescriptor(u"Net"));
  auto e = Entry(0x0001, 0x0085);
  e->TSDescriptor.push_back(Cable(0x03460000));
  e->TSDescriptor.push_back(ServiceList(0x0203, 0x02));
  s.TSEntry.push_back(std::move(e));
  Seal(s);

  TTableTree tree = CreateTree(nit);
  ASSERT_EQ(tree.RootCount(), 1);
  // Section Length 42 counts from after its own field: network ID 2, version byte 1, section
  // numbers 2, descriptors-length field 2, name descriptor 5, loop-length field 2, loop 24, CRC 4.
  // The loop's 24 is TSID 2, ONID 2, length field 2 and 18 descriptor bytes (cable 2+11, service
  // list 2+3).
  std::string expected = R"(NIT - Actual Network |  |  |
  Network Information Section No. 0 |  |  |
    Table ID | 8 Bit | 0x40 | Network Information Section - Actual Network
    Section Syntax Indicator | 1 Bit | 1 |
    Reserved For Future Use | 1 Bit | 1 |
    Reserved | 2 Bit | 3 |
    Section Length | 12 Bit | 42 |
    Network ID | 16 Bit | 0x3001 | 12289
    Reserved | 2 Bit | 3 |
    Version Number | 5 Bit | 5 |
    Current/Next Indicator | 1 Bit | 1 | Sub-Table is currently applicable
    Section Number | 8 Bit | 0 |
    LastSection Number | 8 Bit | 0 |
    Reserved For Future Use | 4 Bit | 15 |
    Network Descriptors Length | 12 Bit | 5 |
    Network Descriptors |  |  |
      Network Name Descriptor |  |  |
        Descriptor Tag | 8 Bit | 0x40 |
        Descriptor Length | 8 Bit | 3 |
        Network Name | 3 Chars | Net |
    Reserved For Future Use | 4 Bit | 15 |
    Transport Stream Loop Length | 12 Bit | 24 |
    Transport Stream Loop |  |  |
      Transport Stream Entry |  |  | 346,000 MHz
        Transport Stream ID | 16 Bit | 0x0001 | 1
        Original Network ID | 16 Bit | 0x0085 | 133, - / Satellite / BetaTechnik
        Reserved For Future Use | 4 Bit | 15 |
        Transport Descriptors Length | 12 Bit | 18 |
        Cable Delivery System Descriptor |  |  |
          Descriptor Tag | 8 Bit | 0x44 |
          Descriptor Length | 8 Bit | 11 |
          Frequency | 32 Bit | 0x03460000 | 346,0000 MHz
          Reserved For Future Use | 12 Bit | 4095 |
          FEC Outer | 4 Bit | 2 | RS(204/188)
          Modulation | 8 Bit | 3 | 64 QAM
          Symbol Rate | 28 Bit | 0x0069000 | 6,9000 MSym/s
          FEC Inner | 4 Bit | 15 | No Conv. Coding
        Service List Descriptor |  |  |
          Descriptor Tag | 8 Bit | 0x41 |
          Descriptor Length | 8 Bit | 3 |
          Service List Loop |  |  |
            Service List Entry |  |  | 515
              Service ID | 16 Bit | 0x0203 |
              Service Type | 8 Bit | 0x02 | Digital Radio Sound Service
)";
  // The CRC value depends on the content, so it is formatted from the section rather than written
  // out.
  expected += Format("    CRC 32 | 32 Bit | 0x%8.8X | CRC ok\n", s.CRC32());
  EXPECT_EQ(expected, test::TrimmedLines(RenderTreeText(tree)));
}

TEST_F(TableTreeTest, TablesWithoutSectionsGiveNoRoots) {
  // A NIT with no sections gives no root at all.
  EXPECT_TRUE(CreateTree(nit).Empty());

  NewSection(*nit.Other());
  TTableTree tree = CreateTree(nit);
  ASSERT_EQ(tree.RootCount(), 1);
  EXPECT_EQ(tree.Root(0)->Data.Name, u"NIT - Other Network");

  NewSection(*nit.Actual());
  // The actual table comes first even though it was given a section after the other table.
  tree = CreateTree(nit);
  ASSERT_EQ(tree.RootCount(), 2);
  EXPECT_EQ(tree.Root(0)->Data.Name, u"NIT - Actual Network");
  EXPECT_EQ(tree.Root(1)->Data.Name, u"NIT - Other Network");
}

// A container of another kind: its table nodes, nothing below them.
class TOtherContainer : public TSITable {
 public:
  // One table with a section in slot 0, so CreateTree has a table to show.
  TOtherContainer() {
    FSIType = TSITableType::sittSDT;
    auto t = std::make_unique<test::TCheckTable>(0x42);
    t->SetSection(0, test::MakeSection(20, 0, 0, 0x42));
    FTables.push_back(std::move(t));
    FDescription = {"SDT - Actual Transport Stream"};
  }
  void Delete() override {}
  bool AddRPages(const TRPageInfoArr&, TDecodeContext&) override { return false; }
};

TEST_F(TableTreeTest, OtherContainersShowTheirTablesOnly) {
  TOtherContainer other;
  TTableTree tree = CreateTree(other);
  ASSERT_EQ(tree.RootCount(), 1);
  EXPECT_EQ(tree.Root(0)->Data.Name, u"SDT - Actual Transport Stream");
  // For this non-NIT container the table node has no children.
  EXPECT_EQ(tree.Root(0)->ChildCount(), 0);
}

// The node below `section` named `name`.
const TTableNode* Find(const TTableNode& parent, std::u16string_view name) {
  for (const auto& c : parent.Children())
    if (c->Data.Name == name) return c.get();
  return nullptr;
}

TEST_F(TableTreeTest, EmptyLoopsAndTheCrcVerdict) {
  Seal(NewSection(*nit.Actual()));
  // Left unsealed, so its stored CRC does not match its content and the verdict reads "Wrong CRC".
  NewSection(*nit.Actual());  // never given a CRC
  TTableTree tree = CreateTree(nit);
  ASSERT_EQ(tree.RootCount(), 1);
  const TTableNode& root = *tree.Root(0);
  ASSERT_EQ(root.ChildCount(), 2);
  struct {
    int section;
    const char16_t* name;
    const char16_t* crcInfo;
  } cases[] = {{0, u"Network Information Section No. 0", u"CRC ok"},
               {1, u"Network Information Section No. 1", u"Wrong CRC"}};
  for (const auto& c : cases) {
    const TTableNode& s = *root.Child(c.section);
    EXPECT_EQ(s.Data.Name, c.name);
    // The 18 header, loop and CRC nodes of a section appear even when both loops are empty, with
    // the CRC always last at index 17.
    ASSERT_EQ(s.ChildCount(), 18);
    for (auto loop : {u"Network Descriptors", u"Transport Stream Loop"}) {
      const TTableNode* n = Find(s, loop);
      ASSERT_NE(n, nullptr);
      // The loop node is present but has nothing below it.
      EXPECT_EQ(n->ChildCount(), 0);
    }
    EXPECT_EQ(s.Child(17)->Data.Name, u"CRC 32");
    EXPECT_EQ(s.Child(17)->Data.Info, c.crcInfo);
  }
}

TEST_F(TableTreeTest, MissingSectionsAndEmptySlotsAreSkipped) {
  TNISection& s = NewSection(*nit.Actual());
  // Null slots in descriptor and entry vectors produce no node.
  s.NWDesc.push_back(nullptr);
  s.NWDesc.push_back(NetworkNameDescriptor(u"Net"));
  s.TSEntry.push_back(nullptr);
  auto e = Entry(7, 1);
  e->TSDescriptor.push_back(nullptr);
  e->TSDescriptor.push_back(Cable(0x03460000));
  s.TSEntry.push_back(std::move(e));
  // Slot 1 stays empty, so only two section nodes appear.
  nit.Actual()->SetSection(2, std::make_unique<TNISection>());  // section 1 missing

  TTableTree tree = CreateTree(nit);
  const TTableNode& root = *tree.Root(0);
  ASSERT_EQ(root.ChildCount(), 2);
  // The section number comes from the slot index, not from the node's position.
  EXPECT_EQ(root.Child(1)->Data.Name, u"Network Information Section No. 2");
  const TTableNode& section = *root.Child(0);
  ASSERT_EQ(Find(section, u"Network Descriptors")->ChildCount(), 1);
  const TTableNode& loop = *Find(section, u"Transport Stream Loop");
  ASSERT_EQ(loop.ChildCount(), 1);
  const TTableNode& entry = *loop.Child(0);
  // Four fixed entry fields plus the single non-null descriptor.
  ASSERT_EQ(entry.ChildCount(), 5);
  EXPECT_EQ(entry.Child(4)->Data.Name, u"Cable Delivery System Descriptor");
  // The summary still comes from the cable descriptor after the null slot.
  EXPECT_EQ(entry.Data.Info, u"346,000 MHz");
}

// One summary case: a test name, how to fill the entry, the decimal separator in force, and the
// expected info text.
struct SummaryCase {
  const char* name;
  std::function<void(TTransportStreamEntry&)> fill;
  char16_t separator;
  std::u16string info;
};

// Names the parameter in failure output instead of dumping its bytes.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

class EntrySummary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(EntrySummary, InfoOfTheEntryNode) {
  const SummaryCase& c = GetParam();
  test::SeparatorScope separator(c.separator);
  TTransportStreamEntry entry;
  c.fill(entry);
  TTableTree tree;
  TTableNode& node = tree.AddRoot(u"Transport Stream Entry");
  AddTSEntryNodes(node, entry);
  EXPECT_EQ(node.Data.Info, c.info);
  // An entry node has four fixed field nodes and one node per descriptor.
  EXPECT_EQ(node.ChildCount(), 4 + static_cast<int>(entry.TSDescriptor.size()));
}

template <class... Make>
std::function<void(TTransportStreamEntry&)> With(Make... make) {
  // The fold pushes each maker's descriptor in argument order, so later arguments come later in
  // the loop.
  return [=](TTransportStreamEntry& e) { (e.TSDescriptor.push_back(make()), ...); };
}

const SummaryCase kSummaryCases[] = {
    {"Cable346MHz", With([] { return Cable(0x03460000); }), u',', u"346,000 MHz"},
    {"CableWithPoint", With([] { return Cable(0x03460000); }), u'.', u"346.000 MHz"},
    {"CableRounded", With([] { return Cable(0x03465678); }), u'.', u"346.568 MHz"},
    {"CableNotBcd", With([] { return Cable(0x034A0000); }), u',', u"0,000 MHz"},
    {"Terrestrial474MHz", With([] { return Terrestrial(47400000); }), u',', u"474,000 MHz"},
    {"Satellite", With([] { return Satellite(0x01175000); }), u',', u"11,750 GHz"},
    {"NoDeliveryDescriptor", With([] { return NetworkNameDescriptor(u"Net"); }), u',', u""},
    {"LaterDeliveryWins", With([] { return Cable(0x03460000); }, [] { return Terrestrial(47400000); }), u',',
     u"474,000 MHz"},
    {"OtherDescriptorsKeepIt", With([] { return Cable(0x03460000); }, [] { return ServiceList(1, 1); }), u',',
     u"346,000 MHz"},
};
INSTANTIATE_TEST_SUITE_P(Delivery, EntrySummary, ::testing::ValuesIn(kSummaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Encoding refuses its own content: the fallback display of a class that does not
// match its tag then fails half-way through the table.
class TBrokenDescriptor : public TBasicDescriptor {
 public:
  // The network name tag on a class that is not the network name descriptor, so display is chosen
  // by tag.
  TBrokenDescriptor() { Tag = 0x40; }
  const char* ClassName() const override { return "TBrokenDescriptor"; }
  // Every attempt to encode this descriptor throws.
  Bytes DescriptorData() const override { throw EncodeError("broken"); }
  void SetDescriptorData(ByteView) override {}
};

TEST_F(TableTreeTest, AnErrorEndsOnlyItsTable) {
  TNISection& actual = NewSection(*nit.Actual());
  actual.NWDesc.push_back(NetworkNameDescriptor(u"Net"));
  actual.NWDesc.push_back(std::make_unique<TBrokenDescriptor>());
  actual.NWDesc.push_back(NetworkNameDescriptor(u"Never"));
  NewSection(*nit.Actual());
  Seal(NewSection(*nit.Other()));

  TTableTree tree;
  // The error must not escape CreateTree.
  ASSERT_NO_THROW(tree = CreateTree(nit));
  ASSERT_EQ(tree.RootCount(), 2);

  // The actual table stops inside the broken descriptor: no later node, no later section.
  const TTableNode& table = *tree.Root(0);
  // The second actual section is dropped as well: the table ends where the error occurred.
  ASSERT_EQ(table.ChildCount(), 1);
  const TTableNode& section = *table.Child(0);
  EXPECT_EQ(section.Children().back()->Data.Name, u"Network Descriptors");
  const TTableNode& loop = *section.Children().back();
  // The name descriptor "Net" and the partial broken one. "Never" is not reached.
  ASSERT_EQ(loop.ChildCount(), 2);
  // Only tag and a zero length were added before the throw.
  EXPECT_EQ(Shown(*loop.Child(1)), R"(Network Name Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x40 |
  Descriptor Length | 8 Bit | 0 |
)");

  // The other table follows complete.
  const TTableNode& other = *tree.Root(1);
  ASSERT_EQ(other.ChildCount(), 1);
  EXPECT_EQ(other.Child(0)->ChildCount(), 18);
  // The other table was sealed, so its verdict is still "CRC ok".
  EXPECT_EQ(other.Child(0)->Child(17)->Data.Info, u"CRC ok");
}

// Six entries, each down to depth 9 (a NorDig V2 channel entry's fields).
TEST_F(TableTreeTest, RowColoursBandEachEntry) {
  TNISection& s = NewSection(*nit.Actual());
  s.NWDesc.push_back(NetworkNameDescriptor(u"Net"));
  for (uint16_t i = 0; i < 6; ++i) {
    auto e = Entry(i, 1);
    auto lcn = std::make_unique<TNorDigLogicalChannelDescriptorV2>();
    TNorDigChListEntry list;
    // One channel entry per list, so every entry's subtree has the same shape and depth.
    list.LogChEntry.push_back({i, 1, 1, i});
    lcn->ChListEntry.push_back(list);
    e->TSDescriptor.push_back(std::move(lcn));
    s.TSEntry.push_back(std::move(e));
  }
  TTableTree tree = CreateTree(nit);
  const TTableNode& table = *tree.Root(0);
  const TTableNode& section = *table.Child(0);
  const TTableNode& loop = *Find(section, u"Transport Stream Loop");
  ASSERT_EQ(loop.ChildCount(), 6);

  // Table and section rows have their own colours. Loop nodes and section fields have none.
  EXPECT_EQ(table.Colour(), kTableRowColour);
  EXPECT_EQ(section.Colour(), kSectionRowColour);
  EXPECT_EQ(loop.Colour(), std::nullopt);
  EXPECT_EQ(section.Child(0)->Colour(), std::nullopt);  // "Table ID"
  // A network descriptor is banded like the first entry.
  EXPECT_EQ(Find(section, u"Network Descriptors")->Child(0)->Colour(), kEvenBandColour);

  struct {
    int entry;
    std::optional<uint32_t> band;
  } cases[] = {{0, kEvenBandColour}, {1, kOddBandColour}, {4, kEvenBandColour}, {5, kOddBandColour}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // Every node of the entry: its band down to depth 7, the normal background below.
    std::function<void(const TTableNode&)> check = [&](const TTableNode& n) {
      EXPECT_EQ(n.Colour(), n.Depth() <= 7 ? c.band : std::nullopt) << Utf16ToUtf8(n.Data.Name) << " " << n.Depth();
      for (const auto& child : n.Children()) check(*child);
    };
    const TTableNode& entry = *loop.Child(c.entry);
    ASSERT_EQ(entry.Depth(), 3);
    check(entry);
    // The deepest nodes: the channel entry's fields at depth 9.
    const TTableNode* deep = entry.Child(4)->Child(2)->Child(0)->Child(5)->Child(0)->Child(0);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->Depth(), 9);
    EXPECT_EQ(deep->Data.Name, u"Service ID");
  }
}

}  // namespace
}  // namespace quillon
