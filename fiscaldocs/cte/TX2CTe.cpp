/*
 * Builds the TX2 text of a CT-e by running one query per kind of block and appending the rows to
 * cte.CTe, then stores it. The main block must come first: besides writing the CT-e's own fields,
 * it loads the type, service and layout that decide which later blocks are written, and it checks
 * the access key. The order of the appends is the order of the text. The batch header and the
 * layout lookup work per company and do not depend on a CT-e's text.
 */
#include "fiscaldocs/cte/TX2CTe.h"

#include "fiscaldocs/cte/TX2CTeSQL.h"
#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "fiscaldocs/gateway/RetornoManager.h"
#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/gateway/TX2.h"
#include "fiscaldocs/nfe/TX2NFe.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

#include <functional>
#include <memory>

namespace {

const QString BaseDados = QStringLiteral("Data_Base");

// A tag query of one CT-e, open.
std::unique_ptr<Query> Consulta(const char *sql, int idCte)
{
    // The query is owned by the returned pointer. Callers that pass *Consulta(...) straight to
    // Blocos rely on the temporary living until that whole statement ends.
    auto q = std::make_unique<Query>(BaseDados);
    q->SQL->SetText(QString::fromUtf8(sql));
    q->ParamByName(QStringLiteral("id_cte")).SetAsInteger(idCte);
    q->Open();
    return q;
}

// One block per row: "incluir" + name, the row's fields, "salvar" + name;
// `nome` may choose the name by the row, and `depois` writes inner blocks
// before the row's block is closed.
void Blocos(QStringList &linhas, Query &q, const std::function<QString(DataSet &)> &nome,
            const std::function<void(DataSet &)> &depois = {})
{
    adicionarGruposTX2(linhas, q, [&nome](DataSet &linha) { return GrupoIncluirSalvar(nome(linha)); }, depois);
}

std::function<QString(DataSet &)> Nome(const QString &bloco)
{
    // The name is captured by value, so the returned function does not depend on the caller's
    // string.
    return [bloco](DataSet &) { return bloco; };
}

// The block of a row that may be an ObsCont (its xCampo_89 is set).
std::function<QString(DataSet &)> OuObsCont(const QString &bloco)
{
    // In layout "4.00" a vehicle row has xCampo_89 = PLACA and becomes an ObsCont block; in "2.00"
    // that column is null and the row keeps the name `bloco`.
    return [bloco](DataSet &q) { return q.FieldByName(QStringLiteral("xCampo_89")).IsNull() ? bloco : QStringLiteral("ObsCont"); };
}

// Builds one text. It keeps a reference to the caller's CT-e, which must outlive it, and an
// optional client that is used only for log lines.
class MontadorTX2CTe
{
public:
    MontadorTX2CTe(TCTe &cte, ClienteEdoc *cliente) : cte_(cte), cliente_(cliente) {}

    void monta();

private:
    void principal();
    void documentosAnteriores();
    void complementos();
    void email();
    void log(const QString &texto)
    {
        if (cliente_)
            cliente_->exibirLog(texto, CorLogFalha);
    }

    TCTe &cte_;
    ClienteEdoc *cliente_;
    // These three are set by principal() from DadosCTe. Without a row there they keep their
    // defaults, but then the main query finds no key either and principal() raises before any
    // block is chosen.
    QString layout_;
    int tipo_ = 0;
    int servico_ = 0;
};

void MontadorTX2CTe::monta()
{
    // Drops the lines of an earlier build, which would otherwise stay in front of the new ones.
    cte_.CTe.clear();
    principal();
    const int id = cte_.id_cte;
    // Example: type 3, service 0, layout "4.00" gets InfNFe/InfNF, InfOutros, Comp, infQ and
    // emiDocAnt, then vehicles and drivers as ObsCont; seg and valePed are left out because they
    // need "2.00".
    const bool normalOuSubstituto = tipo_ == 0 || tipo_ == 3;
    const bool servicoComDocumentos = servico_ != 3 && servico_ != 4;
    const bool layout2 = layout_ == QStringLiteral("2.00");
    if (tipo_ != 1 && tipo_ != 2 && servicoComDocumentos) {
        auto q = Consulta(TX2CTeSQL::TagsCTeInfNFe, id);
        Blocos(cte_.CTe, *q, [](DataSet &r) {
            return r.FieldByName(QStringLiteral("mod_605")).IsNull() ? QStringLiteral("InfNFe") : QStringLiteral("InfNF");
        });
    }
    // A wider condition than the one above: type 2 gets no InfNFe or InfNF but still gets
    // InfOutros, and Comp below.
    if (tipo_ != 1 && servicoComDocumentos)
        Blocos(cte_.CTe, *Consulta(TX2CTeSQL::TagsCTeInfOutros, id), Nome(QStringLiteral("InfOutros")));
    if (tipo_ != 1)
        Blocos(cte_.CTe, *Consulta(TX2CTeSQL::TagsCTeCompPrest, id), Nome(QStringLiteral("Comp")));
    if (normalOuSubstituto)
        Blocos(cte_.CTe, *Consulta(TX2CTeSQL::TagsCTeCarga, id), Nome(QStringLiteral("infQ")));
    if (normalOuSubstituto && layout2)
        Blocos(cte_.CTe, *Consulta(TX2CTeSQL::TagsCTeSeguro, id), Nome(QStringLiteral("seg")));
    if (servicoComDocumentos)
        documentosAnteriores();
    // Service 4 writes the same cte_docanterior keys that documentosAnteriores() uses, under
    // another block name. The two conditions exclude each other, so a key is not written twice.
    if (servico_ == 4)
        Blocos(cte_.CTe, *Consulta(TX2CTeSQL::TagsCTeDocMultimodal, id), Nome(QStringLiteral("infCTeMultimodal")));
    if (tipo_ == 1)
        complementos();
    if (normalOuSubstituto && layout2)
        Blocos(cte_.CTe, *Consulta(TX2CTeSQL::TagsCTeValePedagio, id), Nome(QStringLiteral("valePed")));
    if (normalOuSubstituto) {
        Blocos(cte_.CTe, *Consulta(TX2CTeSQL::TagsCTeVeiculos, id), OuObsCont(QStringLiteral("veic")));
        Blocos(cte_.CTe, *Consulta(TX2CTeSQL::TagsCTeMotoristas, id), OuObsCont(QStringLiteral("moto")));
    }
    email();
    // Comes last, since it stores the lines as they stand and anything appended later would be
    // missing from the database.
    gravarTX2CTe(cte_);
}

void MontadorTX2CTe::principal()
{
    // Read before the main query because the hash, which needs the company and the key, is a
    // parameter of that query.
    auto dados = Consulta(TX2CTeSQL::DadosCTe, cte_.id_cte);
    QString hash;
    if (!dados->IsEmpty()) {
        layout_ = dados->FieldByName(QStringLiteral("versao_layout")).AsString();
        tipo_ = dados->FieldByName(QStringLiteral("tipo_cte")).AsInteger();
        servico_ = dados->FieldByName(QStringLiteral("tipo_servico")).AsInteger();
        // The technical responsible's hash, only when the company sends it;
        // the CSRT itself never leaves this function.
        const QString chave = dados->FieldByName(QStringLiteral("chave_acesso")).AsString();
        if (dados->FieldByName(QStringLiteral("envia_hash_resp_tecnico")).AsInteger() == 1)
            hash = hashCSRTDaEmpresa(dados->FieldByName(QStringLiteral("codigo_empresa")).AsInteger(), chave);
    }
    auto tags = std::make_unique<Query>(BaseDados);
    tags->SQL->SetText(QString::fromUtf8(TX2CTeSQL::TagsCTe));
    tags->ParamByName(QStringLiteral("id_cte")).SetAsInteger(cte_.id_cte);
    // Stays empty when the company does not send the hash; the statement then returns null for
    // hashCSRT_476 and the field is not written.
    tags->ParamByName(QStringLiteral("hashCSRT")).SetAsString(hash);
    tags->Open();
    const QString id = tags->IsEmpty() ? QString() : tags->FieldByName(QStringLiteral("id_3")).AsString();
    // id_3 is "CTe" followed by the key, so skipping 3 characters leaves the 44 of the key. A null
    // key makes the whole id_3 null, which ends in the exception below.
    cte_.chave_acesso = id.mid(3, 44);
    if (cte_.chave_acesso.trimmed().isEmpty())
        throw Exception(QStringLiteral("Atenção! A Chave de acesso não foi gerada corretamente!"));
    Blocos(cte_.CTe, *tags, Nome(QStringLiteral("CTe")));
}

// The issuer of the previous documents (its first row) holding one inner
// block per previous key.
void MontadorTX2CTe::documentosAnteriores()
{
    auto chaves = Consulta(TX2CTeSQL::TagsCTeDocAnterior, cte_.id_cte);
    if (chaves->IsEmpty())
        return;
    auto emissor = Consulta(TX2CTeSQL::TagsCTeEmissorDocAnterior, cte_.id_cte);
    emissor->First();
    // Opened and closed by hand because the idDocAntEle blocks must lie inside this one, and they
    // come from a different query than its fields.
    cte_.CTe << QStringLiteral("incluiremiDocAnt");
    if (!emissor->IsEmpty())
        adicionarCamposTX2(cte_.CTe, *emissor);
    Blocos(cte_.CTe, *chaves, Nome(QStringLiteral("idDocAntEle")));
    cte_.CTe << QStringLiteral("salvaremiDocAnt");
}

void MontadorTX2CTe::complementos()
{
    // One query serves all complements: it is closed, given the next id and opened again for each.
    auto componentes = std::make_unique<Query>(BaseDados);
    componentes->SQL->SetText(QString::fromUtf8(TX2CTeSQL::TagsCTeComplementoCompPrest));
    const auto compComp = [&](Query &complemento) {
        const int id = complemento.FieldByName(QStringLiteral("id_cte_complemento")).AsInteger();
        // Id 0 marks the extra row built from the view's key for layouts from 4 on; it has no
        // components. With a complement 12, the descending order gives 12 and its components
        // first, then the row of id 0 alone.
        if (id <= 0)
            return;
        componentes->Close();
        componentes->ParamByName(QStringLiteral("id_cte_complemento")).SetAsInteger(id);
        componentes->Open();
        Blocos(cte_.CTe, *componentes, Nome(QStringLiteral("compComp")));
    };
    auto q = Consulta(TX2CTeSQL::TagsCTeComplemento, cte_.id_cte);
    for (q->First(); !q->Eof(); q->Next()) {
        cte_.CTe << QStringLiteral("incluirinfCTeComp");
        adicionarCamposTX2(cte_.CTe, *q);
        cte_.CTe << QStringLiteral("salvarinfCTeComp");
        // Written after salvarinfCTeComp, so the components follow their complement's block
        // instead of lying inside it.
        compComp(*q);
    }
}

// "emaildestinatario=" with the taker's billing addresses; each blank one
// is told in red.
void MontadorTX2CTe::email()
{
    auto q = Consulta(TX2CTeSQL::EmailsTomadorCTe, cte_.id_cte);
    QStringList enderecos;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString email = q->FieldByName(QStringLiteral("email")).AsString().trimmed();
        if (!email.isEmpty()) {
            enderecos << email;
            continue;
        }
        const QString papel = q->FieldByName(QStringLiteral("papel")).AsString();
        log(QStringLiteral("Email não enviado ao ") + papel);
        log(QStringLiteral("Informe o email do tipo Faturamento no cadastro de Entidade - Aba \"Email\""));
        log(papel + QStringLiteral(": ") + q->FieldByName(QStringLiteral("id_entidade")).AsString() + QStringLiteral(" - ")
            + q->FieldByName(QStringLiteral("nome")).AsString());
    }
    // Written even without an address, as "emaildestinatario=" alone; two addresses give
    // "emaildestinatario=a,b".
    cte_.CTe << QStringLiteral("emaildestinatario=") + enderecos.join(u',');
}

} // namespace

void montarTX2CTe(TCTe &cte, ClienteEdoc *cliente)
{
    MontadorTX2CTe(cte, cliente).monta();
}

QString versaoCTeModal(int empresa)
{
    Query q(BaseDados);
    q.SQL->SetText(QString::fromUtf8(TX2CTeSQL::VersaoCTeModal));
    q.ParamByName(QStringLiteral("empresa")).SetAsInteger(empresa);
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
}

QString incluirLoteCTe(QStringList &linhas, int empresa)
{
    // The number is drawn whatever the layout, because the caller gets it back even when no header
    // lines are written.
    const QString lote = QString::number(qint64(RetornaProximoSequencial(QStringLiteral("KAVRO_FIS.SQ_CTE_NUMERO_LOTE"))));
    Query q(BaseDados);
    q.SQL->SetText(QString::fromUtf8(TX2CTeSQL::VersaoCTeModal));
    q.ParamByName(QStringLiteral("empresa")).SetAsInteger(empresa);
    q.Open();
    const QString versao = q.IsEmpty() ? QString() : q.Fields(0).AsString();
    // A company without a parameter row has an empty layout, which is not "4.00", so the header is
    // written with a blank "versao=".
    if (versao.trimmed() != QStringLiteral("4.00"))
        linhas << QStringLiteral("incluirenviCTe") << QStringLiteral("idLote=") + lote << QStringLiteral("versao=") + versao
               << QStringLiteral("salvarenviCTe");
    return lote;
}

void gravarTX2CTe(const TCTe &cte)
{
    gravarTX2Documento(TX2CTeSQL::GravaTX2, "id_cte", cte.id_cte, cte.CTe);
}
