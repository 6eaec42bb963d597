/*
 * Turns the rows of one MDF-e into the line list the gateway reads, running one tag query after
 * another and appending what each returns to the same list. gerarMDFe makes a builder for a single
 * call, and the builder reads the technical-note switches, writes the header, then the blocks, and
 * stores the finished text last. The order of those calls is the order of the text, so moving one
 * moves its group in the document. The header comes first also because it checks the access key,
 * and its exception stops the build before a block is queried or anything is stored.
 */
#include "fiscaldocs/mdfe/TX2MDFe.h"

#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/gateway/TX2.h"
#include "fiscaldocs/mdfe/TX2MDFeSQL.h"
#include "fiscaldocs/nfe/TX2NFe.h"

#include "platform/db/Query.h"
#include "platform/types/Exception.h"

#include <memory>

namespace {

const QString BaseDados = QStringLiteral("Data_Base");

// A tag query of one MDF-e, open; `binds` are set before it opens.
std::unique_ptr<Query> Consulta(const char *sql, int idMdfe, const std::function<void(Query &)> &binds = {})
{
    // The caller owns the open query and must keep it alive while it reads fields or rows from it.
    // The statement must carry :id_mdfe, since that parameter is set here for each query opened
    // this way.
    auto q = std::make_unique<Query>(BaseDados);
    q->SQL->SetText(QString::fromUtf8(sql));
    q->ParamByName(QStringLiteral("id_mdfe")).SetAsInteger(idMdfe);
    if (binds)
        binds(*q);
    q->Open();
    return q;
}

GrupoTX2 Grupo(const char *nome)
{
    return GrupoIncluirSalvar(QString::fromLatin1(nome));
}

// Holds the caller's TMDFe by reference, so it must not outlive the call that made it. nt_ has its
// switches off until monta reads them; a block bound with switches() before that would be written
// as if no note were in force.
class MontadorTX2MDFe
{
public:
    MontadorTX2MDFe(TMDFe &mdfe, QString lote) : mdfe_(mdfe), lote_(std::move(lote)) {}
    void monta();

private:
    void cabecalho();
    void descarregamentos();
    void seguros();
    void bloco(const char *sql, const GrupoTX2 &grupo, const std::function<void(Query &)> &binds = {})
    {
        // The temporary query lives until the end of this full expression, so it stays open while
        // its rows are being written.
        adicionarGruposTX2(mdfe_.MDFe, *Consulta(sql, mdfe_.id_mdfe, binds), grupo);
    }
    // The switches as the queries take them (1 or 0).
    std::function<void(Query &)> switches() const
    {
        // Copied so that the returned function carries its own values and does not depend on the
        // builder.
        const NotasTecnicasMDFe nt = nt_;
        return [nt](Query &q) {
            // A statement has only the switches it uses: the road modal and the toll vouchers take
            // NT_2021_001, the contracting parties NT_2022_001, the payments all three. Hence the
            // lookup that passes over a missing parameter.
            for (const auto &[nome, ligado] : {std::pair{"NT_2021_001", nt.nt2021001}, std::pair{"NT_2021_002", nt.nt2021002},
                                               std::pair{"NT_2022_001", nt.nt2022001}})
                if (Param *p = q.FindParam(QString::fromLatin1(nome)))
                    p->SetAsInteger(ligado ? 1 : 0);
        };
    }

    TMDFe &mdfe_;
    const QString lote_;
    NotasTecnicasMDFe nt_;
};

void MontadorTX2MDFe::monta()
{
    // Starts from an empty list, so building the same TMDFe twice does not append the second text
    // to the first.
    mdfe_.MDFe = QStringList();
    // Must come before the blocks that call switches(), which copies nt_ at that moment.
    nt_ = notasTecnicasMDFe(mdfe_.id_mdfe);
    cabecalho();
    bloco(TX2MDFeSQL::TagsMunicipioCarregamento, Grupo("infMunCarrega"));
    bloco(TX2MDFeSQL::TagsPercurso, Grupo("infPercurso"));
    descarregamentos();
    bloco(TX2MDFeSQL::TagsLacre, Grupo("lacres"));
    // With NT_2021_001 on, the vehicle combination is the highest among the MDF-e's toll vouchers:
    // vouchers with 2 and 4 give "04". Without vouchers the maximum is null.
    bloco(TX2MDFeSQL::TagsModalRodoviario, Grupo("Rodo"), switches());
    bloco(TX2MDFeSQL::TagsCiot, {QStringLiteral("INCLUIRINFCIOT"), QStringLiteral("SALVARINFCIOT")});
    bloco(TX2MDFeSQL::TagsCondutor, Grupo("condutor"));
    bloco(TX2MDFeSQL::TagsReboque, Grupo("veicReboque"));
    bloco(TX2MDFeSQL::TagsValePedagio, Grupo("disp"), switches());
    bloco(TX2MDFeSQL::TagsContratante, {QStringLiteral("INCLUIRINFCONTRATANTE"), QStringLiteral("SALVARINFCONTRATANTE")}, switches());
    seguros();
    // A Pix key replaces the bank data only while NT_2021_001 is on: then PIX_215 is filled and
    // bank, branch and CNPJIPEF_193 are null. With the switch off, the same row gives the bank
    // data and no Pix key.
    bloco(TX2MDFeSQL::TagsInfPag, Grupo("infPag"), switches());
    // Follows all the payments as a flat run of groups: the components of every payment come
    // together here, ordered by payment, not inside each infPag.
    bloco(TX2MDFeSQL::TagsComp, Grupo("Comp"));
    // Instalments are numbered over the whole MDF-e, not per payment: two payments with two
    // instalments each give 001 to 004 by due date.
    bloco(TX2MDFeSQL::TagsInfPrazo, Grupo("infPrazo"));
    // Last, because only now is the text complete.
    gravarTX2MDFe(mdfe_);
}

// Works in two queries because the hash has to exist before the tag query opens: the first gives
// the company, the key and the flag, the second takes the hash as a bind and returns the header
// row.
void MontadorTX2MDFe::cabecalho()
{
    QString hash;
    auto dados = Consulta(TX2MDFeSQL::DadosMDFe, mdfe_.id_mdfe);
    if (!dados->IsEmpty() && dados->FieldByName(QStringLiteral("envia_hash_resp_tecnico")).AsInteger() == 1)
        hash = hashCSRTDaEmpresa(dados->FieldByName(QStringLiteral("codigo_empresa")).AsInteger(),
                                 dados->FieldByName(QStringLiteral("chave_acesso")).AsString());
    auto tags = Consulta(TX2MDFeSQL::TagsMDFe, mdfe_.id_mdfe, [&hash](Query &q) {
        q.ParamByName(QStringLiteral("hashCSRT")).SetAsString(hash);
    });
    // The tag query joins the company's parameters with an inner join, so a company without that
    // row gives no header row and ends in the key exception below, just as a missing MDF-e does.
    const QString id = tags->IsEmpty() ? QString() : tags->FieldByName(QStringLiteral("id_3")).AsString();
    // id_3 is "MDFe" followed by the key: position 4 is the key's first character and position 47
    // the last of its 44.
    mdfe_.chave_acesso = id.mid(4, 44);
    // Raised before a line is added, so the list is left empty; the caller's chave_acesso has
    // already been overwritten.
    if (mdfe_.chave_acesso.trimmed().isEmpty())
        throw Exception(QStringLiteral("Atenção! A Chave de acesso não foi gerada corretamente!"));
    mdfe_.MDFe << QStringLiteral("incluirenviMDFe") << QStringLiteral("idLote=") + lote_ << QStringLiteral("versao=3.00");
    adicionarCamposTX2(mdfe_.MDFe, *tags);
    // Closes the header before the first block, so the blocks follow it and are not nested in it.
    mdfe_.MDFe << QStringLiteral("salvarenviMDFe");
}

// Each unloading town holding its documents by kind: CT-e, CT, NF-e, NF.
void MontadorTX2MDFe::descarregamentos()
{
    // This query stays open while the document queries of each town run inside the callback, so
    // each level needs a query of its own.
    auto municipios = Consulta(TX2MDFeSQL::TagsMunicipioDescarga, mdfe_.id_mdfe);
    adicionarGruposTX2(mdfe_.MDFe, *municipios, Grupo("infMunDescarga"), [this](DataSet &municipio) {
        const Variant codigo = municipio.FieldByName(QStringLiteral("cMunDescarga_46")).Value();
        // Captures codigo by reference, which holds because the bind is used only by the four
        // calls below, within the same callback. Those calls run once per town: three towns mean
        // twelve document queries.
        const auto doMunicipio = [&codigo](Query &q) { q.ParamByName(QStringLiteral("codigo_municipio_ibge")).SetValue(codigo); };
        bloco(TX2MDFeSQL::TagsCTe, Grupo("infCTe"), doMunicipio);
        bloco(TX2MDFeSQL::TagsCT, Grupo("infCT"), doMunicipio);
        bloco(TX2MDFeSQL::TagsNFe, Grupo("infNFe"), doMunicipio);
        bloco(TX2MDFeSQL::TagsNF, Grupo("infNF"), doMunicipio);
    });
}

// Each insurance row holding its registrations.
void MontadorTX2MDFe::seguros()
{
    auto seguros = Consulta(TX2MDFeSQL::TagsSeguro, mdfe_.id_mdfe);
    adicionarGruposTX2(mdfe_.MDFe, *seguros, Grupo("seg"), [this](DataSet &seguro) {
        // Opened directly and not through Consulta, because the statement is keyed by the
        // insurance row and has no :id_mdfe to set.
        Query averbacoes(BaseDados);
        averbacoes.SQL->SetText(QString::fromUtf8(TX2MDFeSQL::TagsAverbacao));
        // id_mdfe_seguro is the last column of the insurance query: it is there to link the two
        // levels and is not written to the text.
        averbacoes.ParamByName(QStringLiteral("id_mdfe_seguro")).SetValue(seguro.FieldByName(QStringLiteral("id_mdfe_seguro")).Value());
        averbacoes.Open();
        adicionarGruposTX2(mdfe_.MDFe, averbacoes, {QStringLiteral("INCLUIRNAVER"), QStringLiteral("SALVARNAVER")});
    });
}

} // namespace

NotasTecnicasMDFe notasTecnicasMDFe(int idMdfe)
{
    NotasTecnicasMDFe nt;
    auto q = Consulta(TX2MDFeSQL::NotasTecnicas, idMdfe);
    // No row means no such MDF-e; the switches then stay off. An existing MDF-e always gives a
    // row, because the query turns an unknown validity date into false.
    if (q->IsEmpty())
        return nt;
    nt.nt2021001 = q->FieldByName(QStringLiteral("nt_2021_001")).AsInteger() == 1;
    nt.nt2021002 = q->FieldByName(QStringLiteral("nt_2021_002")).AsInteger() == 1;
    nt.nt2022001 = q->FieldByName(QStringLiteral("nt_2022_001")).AsInteger() == 1;
    return nt;
}

void gerarMDFe(TMDFe &mdfe, const QString &lote)
{
    MontadorTX2MDFe(mdfe, lote).monta();
}

void gravarTX2MDFe(const TMDFe &mdfe)
{
    // The name given here must match the :id_mdfe parameter of GravaTX2.
    gravarTX2Documento(TX2MDFeSQL::GravaTX2, "id_mdfe", mdfe.id_mdfe, mdfe.MDFe);
}
