// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/source_name.h"

#include <QFileInfo>
#include <QSet>

namespace {

// Words a name may not be in any of the three languages, or that the
// sketch's own code uses.
const QSet<QString> &reservedWords()
{
    // Built on the first call and shared by later ones. The lookup is exact and names arrive
    // already in lower case, so an entry with a capital letter would not match.
    static const QSet<QString> words{
        QStringLiteral("and"),      QStringLiteral("as"),        QStringLiteral("asm"),
        QStringLiteral("assert"),   QStringLiteral("auto"),      QStringLiteral("bool"),
        QStringLiteral("break"),    QStringLiteral("case"),      QStringLiteral("catch"),
        QStringLiteral("char"),     QStringLiteral("class"),     QStringLiteral("const"),
        QStringLiteral("continue"), QStringLiteral("def"),       QStringLiteral("default"),
        QStringLiteral("del"),      QStringLiteral("delete"),    QStringLiteral("do"),
        QStringLiteral("double"),   QStringLiteral("elif"),      QStringLiteral("else"),
        QStringLiteral("enum"),     QStringLiteral("except"),    QStringLiteral("extern"),
        QStringLiteral("false"),    QStringLiteral("finally"),   QStringLiteral("float"),
        QStringLiteral("for"),      QStringLiteral("friend"),    QStringLiteral("from"),
        QStringLiteral("global"),   QStringLiteral("goto"),      QStringLiteral("if"),
        QStringLiteral("import"),   QStringLiteral("in"),        QStringLiteral("inline"),
        QStringLiteral("int"),      QStringLiteral("is"),        QStringLiteral("lambda"),
        QStringLiteral("long"),     QStringLiteral("loop"),      QStringLiteral("main"),
        QStringLiteral("millis"),   QStringLiteral("namespace"), QStringLiteral("new"),
        QStringLiteral("none"),     QStringLiteral("nonlocal"),  QStringLiteral("not"),
        QStringLiteral("operator"), QStringLiteral("or"),        QStringLiteral("pass"),
        QStringLiteral("private"),  QStringLiteral("protected"), QStringLiteral("public"),
        QStringLiteral("raise"),    QStringLiteral("register"),  QStringLiteral("restrict"),
        QStringLiteral("return"),   QStringLiteral("setup"),     QStringLiteral("short"),
        QStringLiteral("signed"),   QStringLiteral("sizeof"),    QStringLiteral("static"),
        QStringLiteral("struct"),   QStringLiteral("switch"),    QStringLiteral("template"),
        QStringLiteral("this"),     QStringLiteral("throw"),     QStringLiteral("time"),
        QStringLiteral("true"),     QStringLiteral("try"),       QStringLiteral("typedef"),
        QStringLiteral("typename"), QStringLiteral("union"),     QStringLiteral("unsigned"),
        QStringLiteral("using"),    QStringLiteral("virtual"),   QStringLiteral("void"),
        QStringLiteral("volatile"), QStringLiteral("while"),     QStringLiteral("with"),
        QStringLiteral("yield"),
    };
    return words;
}

} // namespace

// Walks the base name once, copying or spelling out what it can and holding back a '_' for what it
// cannot, then guards against an empty, digit-led or reserved result. Different files can end up
// with the same name: "a b.LEDA" and "a-b.LEDA" both give "a_b".
QString sourceIdentifier(const QString &fileName)
{
    // The base name up to its first dot, as the file dialogs show it.
    // Composed first: "ü" may come as "u" and a combining diaeresis (as
    // some file systems keep names), and is to give "ue" all the same.
    const QString base = QFileInfo(fileName)
                             .completeBaseName()
                             .section(u'.', 0, 0)
                             .normalized(QString::NormalizationForm_C);
    QString name;
    bool gap = false; // a run of other characters becomes one '_'
    // Lower case comes first, so the tests below need only small letters: "Ü" arrives as "ü". A
    // character outside the 16-bit range comes as two units, neither of them spelt, which still
    // make one gap.
    for (const QChar c : base.toLower()) {
        QString spelt;
        // Plain ASCII ranges, since QChar's own letter test would also let through "é" or Greek
        // letters. An "é" therefore counts as a gap.
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            spelt = c;
        else if (c == u'ä')
            spelt = QStringLiteral("ae");
        else if (c == u'ö')
            spelt = QStringLiteral("oe");
        else if (c == u'ü')
            spelt = QStringLiteral("ue");
        else if (c == u'ß')
            spelt = QStringLiteral("ss");
        if (spelt.isEmpty()) {
            // A gap counts only once something stands before it, so the name cannot begin with
            // '_'.
            gap = !name.isEmpty();
            continue;
        }
        // The '_' is written only when a further character follows, so a run at the end leaves
        // nothing: "a - b!" gives "a_b". A '_' in the file name is itself such a gap, so "a__b"
        // gives "a_b" too.
        if (gap)
            name += u'_';
        gap = false;
        name += spelt;
    }
    // Nothing could be spelt, as with "!!!.LEDA". This must come before front() below, which needs
    // at least one character.
    if (name.isEmpty())
        return QStringLiteral("muster");
    // "2024" becomes "muster_2024" and "loop" becomes "muster_loop". No second look is needed, as
    // no reserved word begins with "muster_".
    if (name.front().isDigit() || reservedWords().contains(name))
        name.prepend(QStringLiteral("muster_"));
    return name;
}
