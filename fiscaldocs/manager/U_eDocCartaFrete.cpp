// The freight letters of the selected CT-e: the first print of new letters
// (each logged as issued before it prints), the reprint of letters issued
// before (a copy with value only for the users allowed to choose, each
// logged; any other copy marked "Sem Valor" and not logged), and the
// inbound note of each letter.

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/manager/CartaFrete.h"
#include "fiscaldocs/manager/U_eDocCartaFreteSQL.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_Preview.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QScopeGuard>

namespace U_eDoc {

namespace {

// Prints the freight letters of the selected CT-e in two groups, split by the printed flag of each
// CT-e. imprimeCartaFrete fills one id list per group, and two queries with the same statement but
// different keys read the letters back. New letters are registered before they print, and one that
// cannot be registered as a first issue moves to the reprint group. Both groups share one report
// object, so its data source and its no-value mark must be set before each output.
// geraNotaEntradaCartaFrete works on the letters those queries still hold.
constexpr int ChaveCartasImpressas = 5;
// Must differ from the key above: with a shared key the new and the printed letters would end up
// in one list.
constexpr int ChaveCartasNovas = 6;

// Throws instead of returning null, so callers can open a transaction on the result without a
// check.
Database &Base()
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!base)
        throw Exception(QStringLiteral("Banco de dados não conectado."));
    return *base;
}

// The query must be closed and opened again to see a changed id list, since its own parameter
// stays the same.
void reabreCartas(Query &q)
{
    q.Close();
    q.Open();
}

} // namespace

// Both queries get their key here but are not opened; reabreCartas opens them on the first print.
// Code that may run before then has to test Active.
void TF_eDoc::criarCartaFrete()
{
    const auto consulta = [this](int chave) {
        auto *q = new Query(QStringLiteral("Data_Base"), this);
        q->SQL->SetText(QString::fromUtf8(SqlCartaFrete));
        q->ParamByName(QStringLiteral("chave")).SetAsInteger(chave);
        return q;
    };
    Q_CartaFrete = consulta(ChaveCartasNovas);
    Q_CartaFreteImpressa = consulta(ChaveCartasImpressas);
}

// The report is built on first use and then kept, so settings made for one print stay in force for
// the next unless they are set again.
TRelatorioCartaFrete &TF_eDoc::ppCartaFrete()
{
    if (!ppCartaFrete_) {
        ppCartaFrete_ = std::make_unique<TRelatorioCartaFrete>();
        ppCartaFrete_->retirarCabecalho = [this](const QVariant &idEmitente) { return verificarCabecalhoCartaFrete(idEmitente); };
    }
    return *ppCartaFrete_;
}

std::function<void(QWidget *dono, Report &relatorio, bool imprimir)> &TF_eDoc::SaidaCartaFrete()
{
    // Being static, the output function is shared by all instances of the form. It is returned by
    // reference, so a caller can put another one in its place.
    static std::function<void(QWidget *, Report &, bool)> saida = SaidaPadraoRelatorio;
    return saida;
}

void TF_eDoc::imprimeCartaFrete(bool p_imprimir)
{
    // Both lists are emptied first, or the ids of an earlier print would be printed again.
    ExcluiClausulaIn(ChaveCartasImpressas);
    ExcluiClausulaIn(ChaveCartasNovas);
    habilitarBotoes(false, false);
    // The guard enables the buttons on every way out, including the Abort for an empty selection.
    const auto habilita = qScopeGuard([this] { habilitarBotoes(true, false); });

    Query &selecionados = selecionarCTe();
    if (selecionados.IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Nenhum Documento Selecionado para ser Impresso!"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    QList<Variant> novas, impressas; // CT-e
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next()) {
        // A CT-e in a contingency form prints in any situation.
        if (selecionados.FieldByName(QStringLiteral("situacao")).AsString() != QStringLiteral("A")
            && selecionados.FieldByName(QStringLiteral("forma_emissao")).AsInteger() == 1) {
            // Only this CT-e is left out. One in situation P with issue form 1 stops here, while
            // one in P with another form goes on to print.
            Dialogs::MessageDlg(QStringLiteral("O CT-e ") + selecionados.FieldByName(QStringLiteral("numero_documento")).AsString()
                                    + QStringLiteral(" Não esta com situação Autorizada! Por favor Verifique."),
                                MsgDlgType::Warning, mbOK);
            continue;
        }
        (selecionados.FieldByName(QStringLiteral("impressa")).AsInteger() == 1 ? impressas : novas)
            << selecionados.FieldByName(QStringLiteral("id_cte")).Value();
    }
    // The lambda captures the lists by reference, so its second call below sends them as they are
    // after CT-e have been moved.
    const auto listaCartas = [&] {
        for (const Variant &id : novas)
            InsereClausulaIn(ChaveCartasNovas, id);
        for (const Variant &id : impressas)
            InsereClausulaIn(ChaveCartasImpressas, id);
        reabreCartas(*Q_CartaFreteImpressa);
        reabreCartas(*Q_CartaFrete);
    };
    listaCartas();

    // The first issue of each new letter; one another clerk issued meanwhile
    // goes to the reprint with its CT-e.
    bool emitidasNoMeioTempo = false;
    // Only the lists in memory change during this loop, not the query being walked. With new CT-e
    // 10 and 11, if the letter of 11 was issued meanwhile, the new list becomes 10 and 11 joins
    // the printed ones.
    for (Q_CartaFrete->First(); !Q_CartaFrete->Eof(); Q_CartaFrete->Next()) {
        if (registrarEmissao(Q_CartaFrete->FieldByName(QStringLiteral("sequencial_carta_frete")).Value(), true))
            continue;
        const Variant idCte = Q_CartaFrete->FieldByName(QStringLiteral("id_cte")).Value();
        novas.removeAll(idCte);
        impressas << idCte;
        emitidasNoMeioTempo = true;
    }
    // The stored lists are cleared before being filled again; otherwise a moved CT-e would stay
    // under the new key as well and print twice.
    if (emitidasNoMeioTempo) {
        ExcluiClausulaIn(ChaveCartasImpressas);
        ExcluiClausulaIn(ChaveCartasNovas);
        listaCartas();
    }

    if (!Q_CartaFrete->IsEmpty()) {
        TRelatorioCartaFrete &relatorio = ppCartaFrete();
        relatorio.apontarPara(*Q_CartaFrete);
        // New letters are issued with value, whatever a reprint left.
        relatorio.mostrarSemValor(false);
        SaidaCartaFrete()(this, relatorio, p_imprimir);
    }
    // Runs after the new letters are out, because the reprint points the shared report at another
    // query.
    if (!Q_CartaFreteImpressa->IsEmpty())
        reimprimirCartasFrete(p_imprimir);
}

// Registers a further issue of a letter already printed. The result is not needed, as a reprint
// does not compete to be the first.
void TF_eDoc::registrarEmissaoCartaFrete(const Variant &sequencialCartaFrete)
{
    registrarEmissao(sequencialCartaFrete, false);
}

// The statement answers 1 when the issue was registered, and a first issue is refused by any other
// answer. The commit comes before printing, so the record stays even if the output fails later.
bool TF_eDoc::registrarEmissao(const Variant &sequencialCartaFrete, bool primeira)
{
    OwnTransaction bloco(Base());
    const bool registrada = ValorSQL(SqlRegistraEmissaoCartaFrete, {{"sequencial_carta_frete", sequencialCartaFrete},
                                                                     {"primeira", Variant(primeira ? 1 : 0)}})
                                .toString()
                            == QStringLiteral("1");
    bloco.Commit();
    return registrada;
}

void TF_eDoc::reimprimirCartasFrete(bool p_imprimir)
{
    TRelatorioCartaFrete &relatorio = ppCartaFrete();
    // A null answer means the user may not choose: the copy is marked, printed without a question
    // and not registered.
    if (ValorSQL(SqlUsuarioSegundaVia, {}).isNull()) {
        relatorio.mostrarSemValor(true);
        imprimirCartaFreteImpressa(p_imprimir);
        return;
    }
    QStringList numeros;
    // Converting to a number drops leading zeros, so 000123 is shown as 123 in the question.
    for (Q_CartaFreteImpressa->First(); !Q_CartaFreteImpressa->Eof(); Q_CartaFreteImpressa->Next())
        numeros << QString::number(Q_CartaFreteImpressa->FieldByName(QStringLiteral("numero_carta_frete")).AsString().toLongLong());
    auto *pergunta = Form::CreateForm<TF_ReimpressaoCartaFrete>(this, numeros.join(QStringLiteral(", ")));
    bool rascunho = true;
    ModalResult resposta = ModalResult::No;
    try {
        resposta = pergunta->ShowModal();
        // The checkbox has to be read before the dialog is freed.
        rascunho = pergunta->chkRascunho->Checked();
    } catch (...) {
        pergunta->Free();
        throw;
    }
    pergunta->Free();
    // Any answer other than Yes gives up the whole reprint.
    if (resposta != ModalResult::Yes)
        return;
    // Set on every reprint path, because the shared report keeps the mark from the previous print.
    relatorio.mostrarSemValor(rascunho);
    // Copies with value are registered before the output, so an error while registering stops the
    // print.
    if (!rascunho)
        for (Q_CartaFreteImpressa->First(); !Q_CartaFreteImpressa->Eof(); Q_CartaFreteImpressa->Next())
            registrarEmissaoCartaFrete(Q_CartaFreteImpressa->FieldByName(QStringLiteral("sequencial_carta_frete")).Value());
    imprimirCartaFreteImpressa(p_imprimir);
}

// Leaves the no-value mark alone, so the caller must have set it.
void TF_eDoc::imprimirCartaFreteImpressa(bool p_imprimir)
{
    TRelatorioCartaFrete &relatorio = ppCartaFrete();
    relatorio.apontarPara(*Q_CartaFreteImpressa);
    SaidaCartaFrete()(this, relatorio, p_imprimir);
}

// Answers the report's question whether to remove the header. A letter without an issuer keeps it,
// and no query is run.
bool TF_eDoc::verificarCabecalhoCartaFrete(const QVariant &idEmitente)
{
    if (idEmitente.isNull())
        return false;
    return ValorSQL(SqlRetirarCabecalhoCartaFrete, {{"sequencial_transportadora", Variant(idEmitente.toLongLong())}}).toString()
           == QStringLiteral("1");
}

void TF_eDoc::geraNotaEntradaCartaFrete()
{
    // Each CT-e is committed on its own, so an error on one leaves the notes already generated in
    // place.
    const auto gera = [](const Variant &idCte) {
        OwnTransaction bloco(Base());
        ValorSQL(SqlGeraNotaEntradaCartaFrete, {{"id_cte", idCte}});
        bloco.Commit();
    };
    // New letters get their inbound note without a lookup, unlike the reprinted ones below.
    if (Q_CartaFrete->Active())
        for (Q_CartaFrete->First(); !Q_CartaFrete->Eof(); Q_CartaFrete->Next())
            gera(Q_CartaFrete->FieldByName(QStringLiteral("id_cte")).Value());
    // A reprinted letter may already have its note from an earlier print, so one is generated only
    // when the lookup finds none.
    if (Q_CartaFreteImpressa->Active())
        for (Q_CartaFreteImpressa->First(); !Q_CartaFreteImpressa->Eof(); Q_CartaFreteImpressa->Next())
            if (ValorSQL(SqlNotaEntradaCartaFrete,
                         {{"sequencial_carta_frete", Q_CartaFreteImpressa->FieldByName(QStringLiteral("sequencial_carta_frete")).Value()}})
                    .isNull())
                gera(Q_CartaFreteImpressa->FieldByName(QStringLiteral("id_cte")).Value());
}

} // namespace U_eDoc
