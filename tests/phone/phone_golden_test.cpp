// Golden screens of the phone book's three windows, as text and colours.
#include "phone/phone.h"
#include "phone_fixture.h"
#include "support/golden.h"

namespace zt::test {
namespace {

using namespace key;

// Three entries, of which only the middle one, Baker, has its remaining fields filled in. One Down
// reaches it in either list, so the form and the look-up show a full record.
class PhoneGolden : public PhoneBookTest {
 protected:
  void SetUp() override {
    // Must come first: it creates PHONE.DAT and installs the screen, and add() needs the file
    // open.
    PhoneBookTest::SetUp();
    add("Adams, John", "(212) 555-0101", "New York");
    const std::int32_t baker = add("Baker & Sons", "(617) 555-0188", "Boston");
    add("Clark, Mary", "555-0199", "Chicago");
    RecordBuffer& b = record_buffer(FileId::PHONE);
    // The buffer still holds Clark, added last. Reading Baker makes it the current record, the one
    // put() rewrites below.
    ASSERT_EQ(data_file(FileId::PHONE).get(baker), 0);
    b.set_text(PHO::PHONE_D1, "Fax");
    b.set_text(PHO::PHONE1, "(617) 555-0189");
    b.set_text(PHO::PHONE_D2, "Mobile");
    b.set_text(PHO::PHONE2, "(617) 555-0190");
    b.set_text(PHO::PHONE_D3, "Home");
    b.set_text(PHO::PHONE3, "(617) 555-0191");
    b.set_text(PHO::ADDRESS1, "12 Harbour Street");
    b.set_text(PHO::ADDRESS2, "Suite 4");
    b.set_text(PHO::STATE, "MA");
    b.set_text(PHO::ZIP, "02110");
    b.set_text(PHO::NOTE, "Ask for the shipping desk");
    ASSERT_EQ(data_file(FileId::PHONE).put(), 0);
  }
};

TEST_F(PhoneGolden, MaintenanceList) {
  keys({kDown});
  run(PHONE_MAINT);
  EXPECT_TRUE(matches_golden(console_, "phone_maint"));
}

TEST_F(PhoneGolden, FormChangingAnEntry) {
  keys({kDown, kEnter});
  // Stops at the form's first wait, with the form drawn over the list.
  run(PHONE_MAINT);
  EXPECT_TRUE(matches_golden(console_, "phone_form"));
}

TEST_F(PhoneGolden, OnlineLookUpShowingAnEntry) {
  keys({kDown, kEnter});
  run(PHONE_INQ);
  EXPECT_TRUE(matches_golden(console_, "phone_inq"));
}

}  // namespace
}  // namespace zt::test
