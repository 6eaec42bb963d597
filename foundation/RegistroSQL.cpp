/*
 * Builds the INSERT, UPDATE and DELETE texts of a record from the description of its table.
 * ComandosDaTabela goes through the key and then the written columns, collecting names, values and
 * assignments in lists that it joins into the statements. Aplica then sets the three texts on an
 * UpdateSQL. The helpers decide which bind or expression stands for each value.
 */
#include "foundation/RegistroSQL.h"

#include "platform/db/Query.h"

#include <QStringList>

namespace {

QString valor(const ColunaGravada &c)
{
    return c.Expressao ? QString::fromLatin1(c.Expressao) : QLatin1Char(':') + QLatin1String(c.Coluna);
}

// "VERBO /*marca*/ " or "VERBO ".
QString verbo(const char *verbo, const TabelaGravada &t)
{
    QString s = QLatin1String(verbo) + QLatin1Char(' ');
    if (t.Marca)
        s += QLatin1String(t.Marca) + QLatin1Char(' ');
    return s;
}

bool escrita(const TabelaGravada &t, const char *coluna)
{
    for (const ColunaGravada &c : t.Colunas)
        if (qstrcmp(c.Coluna, coluna) == 0)
            return true;
    return false;
}

// The field that holds the value of key column k.
QString campoChave(const TabelaGravada &t, const char *k)
{
    // CampoChave can stand for one column alone, so with a composite key it is ignored and each
    // column binds under its own name.
    return QLatin1String(t.CampoChave && t.Chave.size() == 1 ? t.CampoChave : k);
}

// A key {A, B} gives "A = :OLD_A AND B = :OLD_B". Chave needs at least one column, because the
// WHERE is written regardless.
QString ondeChave(const TabelaGravada &t)
{
    QStringList condicoes;
    for (const char *k : t.Chave)
        condicoes << QLatin1String(k) + QStringLiteral(" = :OLD_") + campoChave(t, k);
    return QStringLiteral("\n WHERE ") + condicoes.join(QStringLiteral("\n   AND "));
}

} // namespace

ComandosRegistro ComandosDaTabela(const TabelaGravada &t)
{
    const QString tabela = QLatin1String(t.Tabela);
    QStringList colunas, valores, atribuicoes;
    // A key column that is also in Colunas is left to the next loop; added here too, it would
    // appear twice in the INSERT.
    for (const char *k : t.Chave)
        if (!escrita(t, k)) {
            colunas << QLatin1String(k);
            valores << QLatin1Char(':') + campoChave(t, k);
        }
    for (const ColunaGravada &c : t.Colunas) {
        // Names and values are appended in pairs, since the INSERT matches them by position.
        colunas << QLatin1String(c.Coluna);
        valores << valor(c);
        if (!c.SoInclusao)
            atribuicoes << QLatin1String(c.Coluna) + QStringLiteral(" = ") +
                               (c.ExpressaoAlteracao ? QString::fromLatin1(c.ExpressaoAlteracao) : valor(c));
    }
    const QString lista = QStringLiteral(",\n        ");
    ComandosRegistro r;
    r.Insere = verbo("INSERT", t) + QStringLiteral("INTO ") + tabela + QStringLiteral("\n       (") +
               colunas.join(lista) + QStringLiteral(")\nVALUES (") + valores.join(lista) + QLatin1Char(')');
    r.Altera = verbo("UPDATE", t) + tabela + QStringLiteral("\n   SET ") + atribuicoes.join(QStringLiteral(",\n       ")) +
               ondeChave(t);
    r.Exclui = verbo("DELETE", t) + QStringLiteral("FROM ") + tabela + ondeChave(t);
    return r;
}

void ComandosRegistro::Aplica(UpdateSQL &Upd) const
{
    Upd.InsertSQL.SetText(Insere);
    Upd.ModifySQL.SetText(Altera);
    Upd.DeleteSQL.SetText(Exclui);
}
