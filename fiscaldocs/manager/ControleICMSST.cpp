/*
 * Gives back retained-tax units when an outgoing invoice is undone, working only on the control
 * table through the session passed in. restaurarControleICMSST finds the inbound materials the
 * invoice used, recomputes what is left of each and stores it in another invoice's row. It finds
 * them through the invoice's own control rows, so it has to run before excluirControleICMSST
 * deletes those rows.
 */
#include "fiscaldocs/manager/ControleICMSST.h"

#include "platform/db/Query.h"

namespace {

// The control rows of the outgoing invoice whose inbound item exists.
constexpr const char *SqlUsosDaNota = R"(
SELECT c.id_controle_icmsst_retido, c.sequencial_nota_entrada, c.codigo_material
  FROM kavro_ven.controle_icmsst_retido c
 WHERE c.sequencial_nota_saida = :sequencial_nota_saida
   AND EXISTS (SELECT 1 FROM kavro_mat.item_entrada i
                WHERE i.sequencial_nota_entrada = c.sequencial_nota_entrada
                  AND i.codigo_material = c.codigo_material)
 ORDER BY c.id_controle_icmsst_retido
)";

// The first row of the other invoices for the same inbound note and
// material, and what stays available once their uses are taken off the
// inbound quantity.
constexpr const char *SqlDisponivel = R"(
SELECT min(c.id_controle_icmsst_retido) AS id_controle_icmsst_retido,
       (SELECT sum(i.quantidade) FROM kavro_mat.item_entrada i
         WHERE i.sequencial_nota_entrada = :sequencial_nota_entrada AND i.codigo_material = :codigo_material)
       - coalesce(sum(c.unidades_utilizadas), 0) AS disponivel
  FROM kavro_ven.controle_icmsst_retido c
 WHERE c.sequencial_nota_entrada = :sequencial_nota_entrada
   AND c.codigo_material = :codigo_material
   AND c.sequencial_nota_saida <> :sequencial_nota_saida
)";

// Overwrites the stored figure instead of adding to it, so running it twice on the same data
// leaves the same value.
constexpr const char *SqlGravaDisponivel =
    "UPDATE kavro_ven.controle_icmsst_retido SET unidades_disponiveis = :disponivel "
    "WHERE id_controle_icmsst_retido = :id_controle_icmsst_retido";

// Has no test on the inbound item, so rows that SqlUsosDaNota passes over are deleted too.
constexpr const char *SqlExclui =
    "DELETE FROM kavro_ven.controle_icmsst_retido WHERE sequencial_nota_saida = :sequencial_nota_saida";

} // namespace

void restaurarControleICMSST(Database &sessao, const QString &sequencialNotaSaida)
{
    Query usos(sessao);
    usos.SQL->SetText(QString::fromUtf8(SqlUsosDaNota));
    // The key arrives as text; text that is not a number converts to 0.
    usos.ParamByName(QStringLiteral("sequencial_nota_saida")).SetAsFloat(sequencialNotaSaida.toDouble());
    usos.Open();
    if (usos.IsEmpty() || usos.FieldByName(QStringLiteral("sequencial_nota_entrada")).AsFloat() <= 0)
        return;
    Query disponivel(sessao);
    disponivel.SQL->SetText(QString::fromUtf8(SqlDisponivel));
    Query grava(sessao);
    grava.SQL->SetText(QString::fromUtf8(SqlGravaDisponivel));
    for (usos.First(); !usos.Eof(); usos.Next()) {
        // One query object serves every row, so it is closed before the next parameters are bound.
        disponivel.Close();
        disponivel.ParamByName(QStringLiteral("sequencial_nota_entrada")).SetValue(usos.FieldByName(QStringLiteral("sequencial_nota_entrada")).Value());
        disponivel.ParamByName(QStringLiteral("codigo_material")).SetValue(usos.FieldByName(QStringLiteral("codigo_material")).Value());
        disponivel.ParamByName(QStringLiteral("sequencial_nota_saida")).SetAsFloat(sequencialNotaSaida.toDouble());
        disponivel.Open();
        // The aggregate returns one row even when no other invoice uses the material; the missing
        // row then shows as a null id, not as an empty result. Example: 100 units received and
        // other invoices using 30 and 20 leave 50, written to the lowest id.
        if (disponivel.FieldByName(QStringLiteral("id_controle_icmsst_retido")).IsNull() ||
            disponivel.FieldByName(QStringLiteral("disponivel")).AsFloat() <= 0)
            continue;
        grava.ParamByName(QStringLiteral("disponivel")).SetValue(disponivel.FieldByName(QStringLiteral("disponivel")).Value());
        grava.ParamByName(QStringLiteral("id_controle_icmsst_retido"))
            .SetValue(disponivel.FieldByName(QStringLiteral("id_controle_icmsst_retido")).Value());
        grava.ExecSQL();
    }
}

void excluirControleICMSST(Database &sessao, double sequencialNotaSaida)
{
    Query exclui(sessao);
    exclui.SQL->SetText(QString::fromUtf8(SqlExclui));
    exclui.ParamByName(QStringLiteral("sequencial_nota_saida")).SetAsFloat(sequencialNotaSaida);
    exclui.ExecSQL();
}
