/*
 * Builds VARIANT values by hand and checks the text and result code that variantToString gives for
 * them, then what VariantClear leaves behind. A value gets its type tag and payload from ofType,
 * or is made by byRefVariant as a reference to something that already exists. Conversions that
 * succeed and conversions that are refused are kept in separate tests. The references point at
 * locals of the test, so those locals must outlive the variants.
 */
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <functional>

using namespace com;

namespace {

// The tag is set before fill runs, so the callback has to set only the union member that matches
// it, or nothing for tags without a payload. Nothing here frees what the callback stored.
VARIANT ofType(VARTYPE vt, const std::function<void(VARIANT&)>& fill) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    fill(v);
    return v;
}

}  // namespace

TEST(Variant, ConvertsToTextByTheOrdinaryRules) {
    // The by-reference rows store the addresses of these locals, so they are declared ahead of the
    // table and live until the loop has ended.
    std::int16_t i2 = -7;
    std::int32_t i4 = 42;
    double r8 = 0.25;
    VARIANT_BOOL yes = VARIANT_TRUE;
    Bstr text(QStringLiteral("Текст"));
    BSTR nullText = nullptr;
    Variant byValue(QStringLiteral("значение"));
    Variant inner(QStringLiteral("inner"));

    struct Case {
        const char* name;
        VARIANT v;
        const char* expected;
    };
    // The doubles pin the number format: 1.0 / 3 stops at 15 significant digits, 100 has no
    // decimal point, and 1e20 and -1e-5 switch to an exponent with a sign and at least two digits.
    // The "bstr" row holds the same string pointer as byValue, which therefore has to stay alive.
    const Case cases[] = {
        {"empty", ofType(VT_EMPTY, [](VARIANT&) {}), ""},
        {"i2", ofType(VT_I2, [](VARIANT& v) { v.iVal = -12345; }), "-12345"},
        {"i4", ofType(VT_I4, [](VARIANT& v) { v.lVal = 2147483647; }), "2147483647"},
        {"r8 fraction", ofType(VT_R8, [](VARIANT& v) { v.dblVal = 1.5; }), "1.5"},
        {"r8 whole", ofType(VT_R8, [](VARIANT& v) { v.dblVal = 100; }), "100"},
        {"r8 third", ofType(VT_R8, [](VARIANT& v) { v.dblVal = 1.0 / 3; }), "0.333333333333333"},
        {"r8 large", ofType(VT_R8, [](VARIANT& v) { v.dblVal = 1e20; }), "1E+20"},
        {"r8 small", ofType(VT_R8, [](VARIANT& v) { v.dblVal = -1e-5; }), "-1E-05"},
        {"true", ofType(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; }), "True"},
        {"false", ofType(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_FALSE; }), "False"},
        {"bstr", *byValue.get(), "значение"},
        {"null bstr", ofType(VT_BSTR, [](VARIANT& v) { v.bstrVal = nullptr; }), ""},
        {"byref i2", ofType(VT_BYREF | VT_I2, [&](VARIANT& v) { v.piVal = &i2; }), "-7"},
        {"byref i4", ofType(VT_BYREF | VT_I4, [&](VARIANT& v) { v.plVal = &i4; }), "42"},
        {"byref r8", ofType(VT_BYREF | VT_R8, [&](VARIANT& v) { v.pdblVal = &r8; }), "0.25"},
        {"byref bool", ofType(VT_BYREF | VT_BOOL, [&](VARIANT& v) { v.pboolVal = &yes; }), "True"},
        {"byref bstr", byRefVariant(text.ref()), "Текст"},
        {"byref null bstr", byRefVariant(&nullText), ""},
        {"byref variant", byRefVariant(inner.get()), "inner"},
    };
    for (const Case& c : cases) {
        // Starting from a non-empty text makes the rows that expect "" fail if the conversion
        // succeeds without assigning its output.
        QString out = QStringLiteral("stale");
        EXPECT_EQ(variantToString(c.v, out), S_OK) << c.name;
        EXPECT_EQ(out, QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(Variant, RefusesWhatDoesNotConvert) {
    const VARIANT null = ofType(VT_NULL, [](VARIANT&) {});
    // The pointer is null, yet the expected answer is a type mismatch and not E_POINTER: the tag
    // alone decides.
    const VARIANT object = ofType(VT_UNKNOWN, [](VARIANT& v) { v.punkVal = nullptr; });
    const VARIANT danglingRef = ofType(VT_BYREF | VT_I4, [](VARIANT& v) { v.plVal = nullptr; });
    QString out;
    EXPECT_EQ(variantToString(null, out), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(variantToString(object, out), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(variantToString(danglingRef, out), E_POINTER);

    // A reference to a variant that is itself a reference, as a variant that refers to itself is.
    VARIANT self;
    // One step from a reference to a variant is followed, as the "byref variant" row above shows.
    // A second step is refused, which also ends the chase for a variant that points to itself.
    self = byRefVariant(&self);
    Variant inner(QStringLiteral("inner"));
    VARIANT refToInner = byRefVariant(inner.get());
    EXPECT_EQ(variantToString(self, out), E_INVALIDARG);
    EXPECT_EQ(variantToString(byRefVariant(&refToInner), out), E_INVALIDARG);
}

TEST(Variant, ClearFreesAndEmpties) {
    // The string from toBstr has no wrapper object to own it, so VariantClear is what has to free
    // it.
    VARIANT v = ofType(VT_BSTR, [](VARIANT& x) { x.bstrVal = toBstr(QStringLiteral("owned")); });
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
    // Checked beside the tag, because resetting the tag alone would leave the old pointer in the
    // union.
    EXPECT_EQ(v.bstrVal, nullptr);
}
