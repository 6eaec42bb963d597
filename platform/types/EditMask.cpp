/*
 * Parses an edit mask once into a list of positions, then uses that list to translate the mask for
 * Qt, lay out a stored value and turn shown text back into a value. The constructor fills
 * posicoes_ and the other methods only read it. EditText is the core: it returns exactly one
 * character per position, so Value and Complete can index its result by position number. Both pass
 * their input through EditText first, so they also take text that lacks its literals. A mask
 * without positions lets values through unchanged.
 */
#include "platform/types/EditMask.h"

#include <QStringList>

namespace {

// The mask's fields, split at the separators that are not escaped.
QStringList campos(const QString &mask)
{
    // Starts with one empty field, so that even an empty mask gives the constructor a partes[0] to
    // read.
    QStringList partes{QString()};
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            // The backslash stays with its character because the constructor has yet to read the
            // pair; splitting here only makes sure that an escaped semicolon ends no field.
            partes.last() += c;
            partes.last() += mask.at(++i);
        } else if (c == QLatin1Char(';')) {
            partes << QString();
        } else {
            partes.last() += c;
        }
    }
    return partes;
}

// Characters Qt's input masks read as mask characters: a literal among them
// is escaped.
bool especialQt(QChar c)
{
    return QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};").contains(c);
}

} // namespace

EditMask::EditMask(const QString &mask) : mask_(mask)
{
    const QStringList partes = campos(mask);
    // Only a second field starting with 0 turns this off; a missing or empty field keeps the
    // default.
    if (partes.size() >= 2 && partes[1].startsWith(QLatin1Char('0')))
        saveLiterals_ = false;
    if (partes.size() >= 3 && !partes[2].isEmpty())
        blank_ = partes[2].at(0);

    const QString &m = partes[0];
    Caixa caixa = Caixa::Normal;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        switch (c.unicode()) {
        case '\\':
            // Consumes the escaped character too, so that it isn't read again as a mask character.
            // A lone backslash at the end adds no position.
            if (i + 1 < m.size())
                posicoes_.push_back({Tipo::Literal, m.at(++i), false, caixa});
            break;
        case '>': caixa = Caixa::Alta; break;
        case '<':
            // The pair has to be recognised before a lone <, or its > would switch to upper case
            // on the next turn.
            if (i + 1 < m.size() && m.at(i + 1) == QLatin1Char('>')) {
                caixa = Caixa::Normal;
                ++i;
            } else {
                caixa = Caixa::Baixa;
            }
            break;
        case '!': break;
        case '0': posicoes_.push_back({Tipo::Digito, {}, true, caixa}); break;
        case '9': posicoes_.push_back({Tipo::Digito, {}, false, caixa}); break;
        case '#': posicoes_.push_back({Tipo::DigitoSinal, {}, false, caixa}); break;
        case 'L': posicoes_.push_back({Tipo::Letra, {}, true, caixa}); break;
        case 'l': posicoes_.push_back({Tipo::Letra, {}, false, caixa}); break;
        case 'A': posicoes_.push_back({Tipo::LetraDigito, {}, true, caixa}); break;
        case 'a': posicoes_.push_back({Tipo::LetraDigito, {}, false, caixa}); break;
        case 'C': posicoes_.push_back({Tipo::Qualquer, {}, true, caixa}); break;
        case 'c': posicoes_.push_back({Tipo::Qualquer, {}, false, caixa}); break;
        case '_': posicoes_.push_back({Tipo::Literal, QLatin1Char(' '), false, caixa}); break;
        default: posicoes_.push_back({Tipo::Literal, c, false, caixa}); break;
        }
    }
}

QString EditMask::QtInputMask() const
{
    if (IsEmpty())
        return {};
    QString qt;
    Caixa caixa = Caixa::Normal;
    for (const Posicao &p : posicoes_) {
        // A case sign is written only where the case changes, and ! is Qt's sign for ending
        // conversion: >LL<l becomes >AA<a;_.
        if (p.caixa != caixa) {
            qt += p.caixa == Caixa::Alta ? QLatin1Char('>') : p.caixa == Caixa::Baixa ? QLatin1Char('<') : QLatin1Char('!');
            caixa = p.caixa;
        }
        switch (p.tipo) {
        case Tipo::Literal:
            if (especialQt(p.literal))
                qt += QLatin1Char('\\');
            qt += p.literal;
            break;
        // Qt reads these two the other way round: 9 is its required digit and 0 its optional one,
        // so 00000\-000 becomes 99999-999.
        case Tipo::Digito: qt += p.obrigatoria ? QLatin1Char('9') : QLatin1Char('0'); break;
        case Tipo::DigitoSinal: qt += QLatin1Char('#'); break;
        case Tipo::Letra: qt += p.obrigatoria ? QLatin1Char('A') : QLatin1Char('a'); break;
        case Tipo::LetraDigito: qt += p.obrigatoria ? QLatin1Char('N') : QLatin1Char('n'); break;
        case Tipo::Qualquer: qt += p.obrigatoria ? QLatin1Char('X') : QLatin1Char('x'); break;
        }
    }
    return qt + QLatin1Char(';') + blank_;
}

bool EditMask::aceita(const Posicao &p, QChar c) const
{
    switch (p.tipo) {
    case Tipo::Literal: return c == p.literal;
    case Tipo::Digito: return c.isDigit();
    case Tipo::DigitoSinal: return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-');
    case Tipo::Letra: return c.isLetter();
    case Tipo::LetraDigito: return c.isLetterOrNumber();
    case Tipo::Qualquer: return c != blank_ && !c.isSpace();
    }
    return false;
}

QString EditMask::EditText(const QString &value) const
{
    if (IsEmpty())
        return value;
    QString texto;
    qsizetype j = 0;
    for (std::size_t i = 0; i < posicoes_.size(); ++i) {
        const Posicao &p = posicoes_[i];
        if (p.tipo == Tipo::Literal) {
            // The literal is shown whether or not the value has it, but j moves only when it does:
            // 01310100 and 01310-100 both give 01310-100 under 00000\-000.
            if (j < value.size() && value.at(j) == p.literal)
                ++j;
            texto += p.literal;
            continue;
        }
        QChar posto = blank_;
        while (j < value.size()) {
            const QChar c = value.at(j);
            // A blank or space uses up its character and this position together, so text that was
            // already laid out keeps its gaps when it passes through again.
            if (c == blank_ || c == QLatin1Char(' ')) {
                ++j;
                break;
            }
            if (aceita(p, c)) {
                posto = c;
                ++j;
                break;
            }
            // A literal further on: this position stays blank and the
            // literal is matched at its own place.
            bool literalAdiante = false;
            // Under 00000\-000 the value 12-345 meets its hyphen at the third digit. That position
            // stays blank and j stays put until the literal's turn, which gives 12___-345 instead
            // of pulling 345 to the left.
            for (std::size_t k = i + 1; k < posicoes_.size() && !literalAdiante; ++k)
                literalAdiante = posicoes_[k].tipo == Tipo::Literal && posicoes_[k].literal == c;
            if (literalAdiante)
                break;
            ++j; // a character no position takes
        }
        texto += posto;
    }
    return texto;
}

QString EditMask::Value(const QString &editText) const
{
    if (IsEmpty())
        return editText;
    const QString texto = EditText(editText);
    bool algum = false;
    // Literals don't count as typed, since EditText puts them in even for an empty value.
    for (std::size_t i = 0; i < posicoes_.size(); ++i)
        algum = algum || (posicoes_[i].tipo != Tipo::Literal && texto.at(qsizetype(i)) != blank_);
    if (!algum)
        return {};
    // Comes after the all-blank test, so that an edit left empty yields an empty value even when
    // the mask has required positions.
    if (!Complete(texto))
        throw EditMaskError(QStringLiteral("Valor inválido. Use a tecla Esc para abandonar as alterações."));

    QString valor;
    for (std::size_t i = 0; i < posicoes_.size(); ++i) {
        const Posicao &p = posicoes_[i];
        QChar c = texto.at(qsizetype(i));
        if (p.tipo == Tipo::Literal) {
            if (saveLiterals_)
                valor += c;
            continue;
        }
        // An inner blank becomes a space to hold its place: under 99/99;0 the text 1_/2_ is stored
        // as "1 2", which EditText lays out as 1_/2_ again.
        if (c == blank_)
            c = QLatin1Char(' ');
        else if (p.caixa == Caixa::Alta)
            c = c.toUpper();
        else if (p.caixa == Caixa::Baixa)
            c = c.toLower();
        valor += c;
    }
    while (valor.endsWith(QLatin1Char(' ')))
        valor.chop(1);
    return valor;
}

bool EditMask::Complete(const QString &editText) const
{
    // Optional positions may stay blank, and an empty mask is always complete because the loop has
    // nothing to test.
    const QString texto = EditText(editText);
    for (std::size_t i = 0; i < posicoes_.size(); ++i)
        if (posicoes_[i].obrigatoria && texto.at(qsizetype(i)) == blank_)
            return false;
    return true;
}

QString FormatMaskText(const QString &Mask, const QString &Value)
{
    const EditMask mask(Mask);
    if (mask.IsEmpty())
        return Value;
    QString texto = mask.EditText(Value);
    texto.replace(mask.Blank(), QLatin1Char(' '));
    return texto;
}
