/*
 * Exercises the RWIni COM object along three routes: its C++ interface, the raw function table and
 * IDispatch::Invoke. The fixture registers the library, creates one object through
 * CoCreateInstance and writes a small language file. The tests read or change that file through
 * the object and compare HRESULTs, returned strings and, after a write, the file's exact bytes.
 * Registration has to come before creation, and teardown releases the object before it unregisters
 * the library.
 */
#include "IniLibrary.h"

#include "ini/IniInterface.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Registry.h"
#include "platform/com/ServerExports.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <string>
#include <utility>
#include <vector>

using namespace com;
using ini::_RWIni;
using testing_support::readAll;
using testing_support::TempDir;

namespace {

// Each character takes two bytes in UTF-8, so the 300 characters fill 600 bytes of the file. A
// limit of 254 counted in bytes would stop after 127 characters, so the expected 254 characters
// also show which unit is counted.
const QString kLong(300, u'ш');

// Serves both as the starting content and as the base of the expected bytes after a write.
// frmSplash is the only section, so a key added to it belongs at the very end of the file. The
// keys "1" and "True" exist for the cases that pass a number or a boolean as the key.
QByteArray languageFile() {
    return "; English texts\r\n"
           "[frmSplash]\r\n"
           "chkPros=Prosigns\r\n"
           "Quoted=\"  spaced  \"\r\n"
           "Empty=\r\n"
           "1=one\r\n"
           "True=yes\r\n"
           "Long=" + kLong.toUtf8() + "\r\n";
}

// The variant owns a newly made BSTR, so whoever takes it must call VariantClear; readINI does
// that for its arguments.
VARIANT text(const char* s) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = toBstr(QString::fromUtf8(s));
    return v;
}

VARIANT i4(std::int32_t value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// VARIANT_TRUE is -1, not 1, so the C++ bool has to be mapped and cannot simply be stored.
VARIANT boolean(bool value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// The library registered in this test's registry and one RWIni made through it, as the
// program makes it.
class RWIniObject : public ::testing::Test {
protected:
    // A failed ASSERT here ends the set-up and the test body does not run, but TearDown still
    // does, so it must cope with an empty rw.
    void SetUp() override {
        ASSERT_EQ(ini_test::callExport(kDllRegisterServer), S_OK);
        QString reason;
        ASSERT_EQ(CoCreateInstance(ini::kClsidRWIni, ini::kIidRWIni, rw.putVoid(), &reason), S_OK)
            << reason.toStdString();
        // The Cyrillic folder name sends a non-ASCII path through every call that uses this file.
        // The folder must exist before the file is written.
        ASSERT_TRUE(QDir().mkpath(dir.file("языки")));
        file = dir.file("языки/en.ini");
        dir.write("языки/en.ini", languageFile());
    }
    void TearDown() override {
        rw.reset();
        ini_test::callExport(kDllUnregisterServer);
    }

    // Takes over section and key and clears them after the call, so a variant handed in must not
    // be used or passed a second time. The file name goes in by reference, and its text is checked
    // to be unchanged afterwards.
    QString readINI(VARIANT section, VARIANT key, const QString& fileName) {
        Bstr filename(fileName);
        Bstr result;
        EXPECT_EQ(rw->ReadINI(&section, &key, filename.ref(), result.out()), S_OK);
        EXPECT_EQ(filename.toQString(), fileName);
        VariantClear(&section);
        VariantClear(&key);
        return result.toQString();
    }

    // The vector is passed on as the DISPPARAMS array, which holds the last argument first:
    // ReadINI(section, key, file) is given as {file, key, section}. The variants are plain copies
    // that share their strings with the caller's, and nothing here clears them, so the caller
    // remains the owner.
    HRESULT invoke(DISPID id, std::vector<VARIANT> argumentsLastFirst, VARIANT* result,
                   std::uint32_t* argumentError = nullptr) {
        ComPtr<IDispatch> dispatch;
        EXPECT_EQ(rw.queryInterface(IID_IDispatch, dispatch), S_OK);
        DISPPARAMS params{argumentsLastFirst.data(), nullptr, std::uint32_t(argumentsLastFirst.size()), 0};
        return dispatch->Invoke(id, IID_NULL, 1033, DISPATCH_METHOD, &params, result, nullptr, argumentError);
    }

    TempDir dir;
    QString file;
    ComPtr<_RWIni> rw;
};

}  // namespace

TEST_F(RWIniObject, ReadINIFindsValuesAsTheLanguageFilesNeed) {
    struct Case {
        const char* name;
        VARIANT section;
        VARIANT key;
        QString expected;
    };
    // Each text variant is freed by the one readINI call that uses it. The number 1 has to be
    // turned into the text "1" to find "1=one", and the boolean into "True", in whatever case, to
    // find "True=yes". Missing names give an empty string with S_OK, the same as a key that has no
    // value.
    const Case cases[] = {
        {"case-blind names", text("frmsplash"), text("chkpros"), "Prosigns"},
        {"quotes dropped", text("frmSplash"), text("Quoted"), "  spaced  "},
        {"empty value", text("frmSplash"), text("Empty"), ""},
        {"missing key", text("frmSplash"), text("Missing"), ""},
        {"missing section", text("Missing"), text("chkPros"), ""},
        {"300 characters give 254", text("frmSplash"), text("Long"), kLong.left(254)},
        {"number as key", text("frmSplash"), i4(1), "one"},
        {"boolean as key", text("frmSplash"), boolean(true), "yes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readINI(c.section, c.key, file), c.expected) << c.name;
    }
    // A file that does not exist is no error either: readINI still expects S_OK along with the
    // empty string.
    EXPECT_EQ(readINI(text("frmSplash"), text("chkPros"), dir.file("missing.ini")), "");
}

TEST_F(RWIniObject, ReadINIAndWriteINISitInSlotsSevenAndEight) {
    // What a client that knows only the binary layout does: take the functions from the table.
    using ReadSlot = HRESULT (*)(void*, VARIANT*, VARIANT*, BSTR*, BSTR*);
    using WriteSlot = HRESULT (*)(void*, BSTR*, BSTR*, BSTR*, VARIANT*, std::int16_t*);
    // A COM object starts with the pointer to its function table. IUnknown takes slots 0 to 2 and
    // IDispatch 3 to 6, so the interface's own methods begin at 7. Reordering them or putting a
    // virtual function in front would break clients that know only the layout.
    void** table = *reinterpret_cast<void***>(rw.get());
    const auto readSlot = reinterpret_cast<ReadSlot>(table[7]);
    const auto writeSlot = reinterpret_cast<WriteSlot>(table[8]);

    Bstr section(QStringLiteral("frmSplash"));
    Bstr key(QStringLiteral("Slot"));
    Bstr value(QStringLiteral("eight"));
    Variant fileName(file);
    // Starts at -1 so that the 0 checked below proves the method stored a result.
    std::int16_t written = -1;
    // Called through a plain function pointer, the method needs its object passed explicitly as
    // the first argument.
    ASSERT_EQ(writeSlot(rw.get(), section.ref(), key.ref(), value.ref(), fileName.get(), &written), S_OK);
    EXPECT_EQ(written, 0);

    Variant sectionVariant(QStringLiteral("frmSplash"));
    Variant keyVariant(QStringLiteral("Slot"));
    Bstr filename(file);
    Bstr result;
    ASSERT_EQ(readSlot(rw.get(), sectionVariant.get(), keyVariant.get(), filename.ref(), result.out()), S_OK);
    EXPECT_EQ(result.toQString(), "eight");
}

TEST_F(RWIniObject, ReadINIThroughInvokeTakesArgumentsLastFirstAndWritesBack) {
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(rw.queryInterface(IID_IDispatch, dispatch), S_OK);
    // Both names are spelled in another case than the methods, so this holds only while the name
    // lookup ignores case.
    for (const auto& [name, expected] : {std::pair{u"readini", ini::kDispIdReadINI},
                                         std::pair{u"WRITEINI", ini::kDispIdWriteINI}}) {
        // GetIDsOfNames takes pointers to non-const characters, hence the copy in a buffer of its
        // own.
        std::u16string buffer(name);
        char16_t* names[] = {buffer.data()};
        DISPID id = 0;
        EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 1033, &id), S_OK);
        EXPECT_EQ(id, expected);
    }

    Variant section(QStringLiteral("FRMSPLASH"));
    Variant key(QStringLiteral("chkPros"));
    Bstr byRefString(file);
    Variant inByRefVariant(file);
    Variant byValue(file);
    struct Case {
        const char* name;
        VARIANT argument;
        BSTR* callersString;
        bool writtenBack;
    };
    // callersString is the place where the caller keeps its string, which lets one check cover all
    // three forms. In the by-value case the argument is a copy of the variant, so a write to that
    // copy cannot reach the caller's pointer.
    const Case cases[] = {
        {"by-reference string", byRefVariant(byRefString.ref()), byRefString.ref(), true},
        {"string in a by-reference variant", byRefVariant(inByRefVariant.get()),
         &inByRefVariant.get()->bstrVal, true},
        {"string by value", *byValue.get(), &byValue.get()->bstrVal, false},
    };
    for (const Case& c : cases) {
        // Kept only to compare addresses. A write-back may free the old string, so this pointer
        // must not be read through after the call.
        const BSTR before = *c.callersString;
        VARIANT result;
        VariantInit(&result);
        // Section by reference to a variant, key by value, the file name as the case says.
        ASSERT_EQ(invoke(ini::kDispIdReadINI, {c.argument, *key.get(), byRefVariant(section.get())}, &result),
                  S_OK)
            << c.name;
        ASSERT_EQ(result.vt, VT_BSTR) << c.name;
        EXPECT_EQ(fromBstr(result.bstrVal), "Prosigns") << c.name;
        // A write-back shows as a new pointer with equal text: the string is replaced even though
        // ReadINI leaves the file name as it was.
        EXPECT_EQ(*c.callersString != before, c.writtenBack) << c.name;
        EXPECT_EQ(fromBstr(*c.callersString), file) << c.name;
        VariantClear(&result);
    }
}

TEST_F(RWIniObject, InvokeRefusesWhatDoesNotFit) {
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(rw.queryInterface(IID_IDispatch, dispatch), S_OK);
    char16_t name[] = u"Nope";
    char16_t* names[] = {name};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 1033, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);

    Variant section(QStringLiteral("frmSplash"));
    Variant key(QStringLiteral("chkPros"));
    Variant fileName(file);
    // VT_NULL is a value in its own right, unlike VT_EMPTY, and is refused as a section name.
    VARIANT null;
    VariantInit(&null);
    null.vt = VT_NULL;
    std::int32_t number = 5;
    VARIANT numberRef;
    VariantInit(&numberRef);
    numberRef.vt = VT_BYREF | VT_I4;
    numberRef.plVal = &number;

    VARIANT result;
    VariantInit(&result);
    // The three refusals differ in their cause: an id that belongs to no method, two arguments
    // where ReadINI takes three, and a null section.
    EXPECT_EQ(invoke(0x60030005, {*fileName.get(), *key.get(), *section.get()}, &result), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoke(ini::kDispIdReadINI, {*key.get(), *section.get()}, &result), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(ini::kDispIdReadINI, {*fileName.get(), *key.get(), null}, &result), DISP_E_TYPEMISMATCH);
    // Starts at 99 so that the 0 below must come from Invoke. The index counts in the order of the
    // array, so 0 means the last parameter, here the file name.
    std::uint32_t argumentError = 99;
    EXPECT_EQ(invoke(ini::kDispIdReadINI, {numberRef, *key.get(), *section.get()}, &result, &argumentError),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argumentError, 0u);
    EXPECT_EQ(result.vt, VT_EMPTY);

    // References that never reach a value: one to itself, two to each other.
    VARIANT self;
    // Following these references without a limit or a check for cycles would hang the test.
    VariantInit(&self);
    self = byRefVariant(&self);
    VARIANT first;
    VARIANT second = byRefVariant(&first);
    first = byRefVariant(&second);
    // The list holds copies, but each copy still points at the original variant, so the cycle
    // stays reachable. The error depends on the position: E_INVALIDARG for the section,
    // DISP_E_TYPEMISMATCH for the file name.
    for (const VARIANT& endless : {self, first}) {
        EXPECT_EQ(invoke(ini::kDispIdReadINI, {*fileName.get(), *key.get(), endless}, &result), E_INVALIDARG);
        EXPECT_EQ(invoke(ini::kDispIdReadINI, {endless, *key.get(), *section.get()}, &result), DISP_E_TYPEMISMATCH);
    }
    EXPECT_EQ(result.vt, VT_EMPTY);
}

TEST_F(RWIniObject, WriteINIKeepsTheRestOfTheFileAndTheCallersStrings) {
    // Written in another case than the file's "[frmSplash]". The key must join that section, and
    // the header must keep its spelling.
    Bstr section(QStringLiteral("frmsplash"));
    Bstr key(QStringLiteral("New"));
    Bstr value(QStringLiteral("значение"));
    Variant fileName(file);
    std::int16_t result = -1;
    ASSERT_EQ(rw->WriteINI(section.ref(), key.ref(), value.ref(), fileName.get(), &result), S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(section.toQString(), "frmsplash");
    EXPECT_EQ(key.toQString(), "New");
    EXPECT_EQ(value.toQString(), QStringLiteral("значение"));

    // Compares whole bytes, so a changed line ending, a lost comment or a dropped pair of quotes
    // elsewhere in the file fails the test too.
    QByteArray expected = languageFile();
    expected.append(QStringLiteral("New=значение\r\n").toUtf8());
    EXPECT_EQ(readAll(file), expected);
    EXPECT_EQ(readINI(text("FRMSPLASH"), text("new"), file), QStringLiteral("значение"));
}

TEST_F(RWIniObject, WriteINIGivesZeroAlsoWhenTheWriteFails) {
    // The parent folders do not exist, and the last check of this block shows that the path is not
    // brought into being by the write.
    const QString unwritable = dir.file("no/such/folder/x.ini");
    Bstr section(QStringLiteral("S"));
    Bstr key(QStringLiteral("k"));
    Bstr value(QStringLiteral("v"));
    Variant fileName(unwritable);
    std::int16_t result = -1;
    EXPECT_EQ(rw->WriteINI(section.ref(), key.ref(), value.ref(), fileName.get(), &result), S_OK);
    // Success gives 0 as well, so a caller cannot tell from the HRESULT or the result whether
    // anything was written.
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(QFileInfo::exists(unwritable));

    // The same through Invoke, with the result as a 16-bit integer variant.
    VARIANT invoked;
    VariantInit(&invoked);
    ASSERT_EQ(invoke(ini::kDispIdWriteINI,
                     {*fileName.get(), byRefVariant(value.ref()), byRefVariant(key.ref()),
                      byRefVariant(section.ref())},
                     &invoked),
              S_OK);
    EXPECT_EQ(invoked.vt, VT_I2);
    EXPECT_EQ(invoked.iVal, 0);
    EXPECT_EQ(section.toQString(), "S");
}

TEST_F(RWIniObject, WriteINIThroughInvokeWrites) {
    Bstr section(QStringLiteral("frmSplash"));
    Bstr key(QStringLiteral("chkPros"));
    Variant fileName(file);
    Variant value(QStringLiteral("Changed"));  // by value: the write-back has nowhere to go
    VARIANT invoked;
    VariantInit(&invoked);
    // Mixes the forms on purpose: the file name by reference to a variant, the value by value, key
    // and section as by-reference strings. The key already exists, so its "Prosigns" is replaced.
    ASSERT_EQ(invoke(ini::kDispIdWriteINI,
                     {byRefVariant(fileName.get()), *value.get(), byRefVariant(key.ref()),
                      byRefVariant(section.ref())},
                     &invoked),
              S_OK);
    EXPECT_EQ(invoked.iVal, 0);
    EXPECT_EQ(readINI(text("frmSplash"), text("chkPros"), file), "Changed");
}

TEST_F(RWIniObject, ObjectIsOneComObjectThatKeepsTheLibraryInUse) {
    ComPtr<IUnknown> unknown;
    ComPtr<IDispatch> dispatch;
    ComPtr<IClassFactory> notThis;
    ASSERT_EQ(rw.queryInterface(IID_IUnknown, unknown), S_OK);
    ASSERT_EQ(rw.queryInterface(IID_IDispatch, dispatch), S_OK);
    // COM tells objects apart by their IUnknown pointer. This test asks for more: all three
    // interfaces share one address.
    EXPECT_EQ(static_cast<void*>(unknown.get()), static_cast<void*>(rw.get()));
    EXPECT_EQ(static_cast<void*>(dispatch.get()), static_cast<void*>(rw.get()));
    EXPECT_EQ(rw.queryInterface(IID_IClassFactory, notThis), E_NOINTERFACE);
    EXPECT_FALSE(notThis);

    // While a reference is held the library must not be unloaded. The answer turns to S_OK only
    // after all three pointers, which count on the same object, have let go.
    EXPECT_EQ(ini_test::callExport(kDllCanUnloadNow), S_FALSE);
    unknown.reset();
    dispatch.reset();
    rw.reset();
    EXPECT_EQ(ini_test::callExport(kDllCanUnloadNow), S_OK);
}
