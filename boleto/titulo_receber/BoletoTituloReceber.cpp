/*
 * Supplies the base date and justification checks, the choice of remittance road, the numbering of
 * a title and the queries that register its boleto with PlugBoleto. The checks return a refusal
 * text, empty when the input is good, and leave showing it to the caller. TConsultasPlugBoleto
 * binds its queries from its own fields as they open, so Titulo, OpcaoValor and DataBase must be
 * set first. The working order is Reabre, NumeraSeNecessario, then Registra.
 */
#include "boleto/titulo_receber/BoletoTituloReceber.h"

#include "boleto/emissao/ConsultasBoleto.h"
#include "boleto/plugboleto/PlugBoleto.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/PerguntaPadraoNao.h"

namespace {

// The queries and the transaction in ExecutaPacoteTituloReceber must name the same database, or
// the commit would not cover the query's work.
const QString BaseDados = QStringLiteral("Data_Base");

// The inner join gives no row for a title without a current account.
const QString SqlTipoRemessa = QStringLiteral(R"(SELECT cc.tipo_remessa AS TIPO_REMESSA
  FROM kavro_fin.conta_corrente cc
  JOIN kavro_fin.titulo_receber tr ON tr.sequencial_conta_corrente = cc.sequencial_conta_corrente
 WHERE tr.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)");

const QString SqlSolicitaPlugBoleto = QStringLiteral(R"(SELECT tr.sequencial_titulo_receber AS SEQUENCIAL_TITULO_RECEBER,
       tr.valor AS VALOR,
       tr.id_integracao_plugboleto AS ID_INTEGRACAO_PLUGBOLETO
  FROM kavro_fin.titulo_receber tr
 WHERE tr.sequencial_titulo_receber = :TITULO_RECEBER)");

// The query belongs to Dono, which frees it; callers keep plain pointers.
Query *NovaConsulta(QObject *Dono, const QString &Nome, const QString &Texto)
{
    auto *q = new Query(BaseDados, Dono);
    q->setObjectName(Nome);
    q->SQL->SetText(Texto);
    return q;
}

} // namespace

QString RecusaDataBaseJustificativa(const DateTime &DataBase, const QString &Justificativa, bool ParaEnvio)
{
    // The date is tested first, so with both inputs bad the clerk reads about the date. An empty
    // or unreadable date arrives here as zero.
    if (!(DataBase.value() > 0))
        return QStringLiteral("ATENÇÃO: É necessário informar a Data Base. Por favor verifique.");
    // Spaces count too: nine characters are refused, ten pass.
    if (Justificativa.size() < 10)
        return ParaEnvio ? QStringLiteral("ATENÇÃO: Ajustificativa deverá conter ao menos dez (10) caracteres. Por favor verifique.")
                         : QStringLiteral("ATENÇÃO: A justificativa deverá conter ao menos dez (10) caracteres. Por favor verifique.");
    return {};
}

DateTime DataBaseValorAtualizado(const DateTime &Hoje, const DateTime &VencimentoOriginal)
{
    // The later of the two days, without the time. With today 10/05, a title due 20/05 gets 20/05
    // and one due 01/05 gets 10/05.
    return VencimentoOriginal.date() >= Hoje.date() ? VencimentoOriginal.date() : Hoje.date();
}

QString RecusaDataBaseValorAtualizado(const DateTime &DataBase, const DateTime &Hoje,
                                      const DateTime &VencimentoOriginal)
{
    // The lower limit is the day DataBaseValorAtualizado proposes, so its proposal passes; the two
    // branches differ in which limit the message names. With today 10/05 and due date 20/05, a
    // typed 15/05 is refused; with due date 01/05, a typed 10/05 is accepted.
    if (VencimentoOriginal.date() >= Hoje.date()) {
        if (DataBase.date() < VencimentoOriginal.date())
            return QStringLiteral("A Data Base não pode ser menor que a data de vencimento!");
    } else if (DataBase.date() < Hoje.date()) {
        return QStringLiteral("A Data Base não pode ser menor que a data corrente!");
    }
    return {};
}

QString TipoRemessaTitulo(double SequencialTitulo)
{
    Query q(BaseDados);
    q.SQL->SetText(SqlTipoRemessa);
    q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetAsFloat(SequencialTitulo);
    q.Open();
    // Trimmed because RemessaPlugBoleto compares the whole text, and padding blanks would send the
    // title down the other road.
    return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("TIPO_REMESSA")).AsString().trimmed();
}

bool RemessaPlugBoleto(const QString &TipoRemessa)
{
    return TipoRemessa == QLatin1String("PM") || TipoRemessa == QLatin1String("PA");
}

void ExecutaPacoteTituloReceber(const QString &Sql, const std::function<void(Query &)> &Liga)
{
    // Checked before anything starts, so a closed database raises without a transaction to undo.
    Database *base = Database::FindDatabase(BaseDados);
    if (!base)
        throw Exception(QStringLiteral("A base de dados da biblioteca não está aberta."));
    if (!base->InTransaction())
        base->StartTransaction();
    try {
        Query q(BaseDados);
        q.SQL->SetText(Sql);
        Liga(q);
        // The package function is called through a SELECT, so opening the query is what runs it.
        q.Open();
        if (base->InTransaction())
            base->Commit();
    } catch (...) {
        // The rollback comes before the rethrow, so the caller handles the error with the failed
        // work already undone.
        if (base->InTransaction())
            base->Rollback();
        throw;
    }
}

void GeraNossoNumeroTitulo(double SequencialTitulo)
{
    // The number is the boleto's identity at the bank: a failure stops the
    // boleto instead of letting it go on without one.
    ExecutaPacoteTituloReceber(
        QStringLiteral("SELECT kavro_fin.pkg_titulo_receber__geranossonumero(:p_sequencial_titulo_receber)"),
        [SequencialTitulo](Query &q) {
            q.ParamByName(QStringLiteral("p_sequencial_titulo_receber")).SetAsInteger(int(SequencialTitulo));
        });
}

// The queries belong to Dono, but their handlers hold the address of this object, so none of them
// may be opened after it is gone.
TConsultasPlugBoleto::TConsultasPlugBoleto(QObject *Dono)
{
    Q_ParametrosPlugBoleto = NovaConsulta(Dono, QStringLiteral("Q_ParametrosPlugBoleto"),
                                          ConsultasBoleto::ParametrosPlugBoleto());
    Q_Obs_Banco = NovaConsulta(Dono, QStringLiteral("Q_Obs_Banco"), ConsultasBoleto::ObservacaoBanco);
    Q_SolicitaPlugBoleto = NovaConsulta(Dono, QStringLiteral("Q_SolicitaPlugBoleto"), SqlSolicitaPlugBoleto);
    // Kept so that Reabre can put this text back if the query's SQL is changed meanwhile.
    FSQLPlugBoleto = Q_ParametrosPlugBoleto->SQL->Text();

    // Binding at each opening makes a plain Close and Open pick up the current field values.
    Q_ParametrosPlugBoleto->BeforeOpen += [this](DataSet &) {
        Q_ParametrosPlugBoleto->ParamByName(QStringLiteral("DATA_BASE")).SetAsDate(DataBase);
        Q_ParametrosPlugBoleto->ParamByName(QStringLiteral("OPCAO_VALOR")).SetAsInteger(OpcaoValor);
        Q_ParametrosPlugBoleto->ParamByName(QStringLiteral("TITULO_RECEBER")).SetAsFloat(Titulo);
    };
    Q_SolicitaPlugBoleto->BeforeOpen += [this](DataSet &) {
        Q_SolicitaPlugBoleto->ParamByName(QStringLiteral("TITULO_RECEBER")).SetAsFloat(Titulo);
    };
    // The bank and account come from the current row of the parameters query, which must therefore
    // be open before this one.
    Q_Obs_Banco->BeforeOpen += [this](DataSet &) {
        Q_Obs_Banco->ParamByName(QStringLiteral("BANCO"))
            .SetValue(Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("CODIGO_BANCO")).Value());
        Q_Obs_Banco->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
            .SetValue(Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
    };
}

void TConsultasPlugBoleto::Reabre()
{
    // The order matters: the observation query reads its bank and account from the parameters
    // query opened just before it.
    for (Query *q : {Q_ParametrosPlugBoleto, Q_Obs_Banco, Q_SolicitaPlugBoleto}) {
        q->Close();
        q->Open();
    }
    Q_ParametrosPlugBoleto->Close();
    Q_ParametrosPlugBoleto->SQL->SetText(FSQLPlugBoleto);
    Q_ParametrosPlugBoleto->Open();
}

void TConsultasPlugBoleto::NumeraSeNecessario()
{
    Query &p = *Q_ParametrosPlugBoleto;
    const Field &numero = p.FieldByName(QStringLiteral("NUMERO_TITULO_BANCO"));
    // Judged by the current row alone: a real number there leaves the queries as they are. With no
    // rows, the loop below does nothing and the queries are just reopened.
    if (!p.IsEmpty() && !numero.IsNull() && numero.AsString() != QLatin1String("."))
        return;
    // Every row is numbered by its own call. If one raises, the numbers committed before it stay
    // and the queries are not reloaded.
    for (p.First(); !p.Eof(); p.Next())
        GeraNossoNumeroTitulo(p.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat());
    // The open rows still hold the old number; without reloading, the request would be built from
    // it.
    Reabre();
}

void TConsultasPlugBoleto::Registra()
{
    // A text here marks an earlier inclusion left without an answer, and goes into the question as
    // its moment. Sending again blindly could register the same boleto twice.
    const QString incerta = InclusaoIncertaPlugBoleto(Titulo);
    if (!incerta.isEmpty()) {
        const QString pergunta =
            QStringLiteral("A inclusão deste boleto no PlugBoleto em ") + incerta +
            QStringLiteral(" ficou sem resposta do serviço, que pode ter registrado o boleto. Verifique no PlugBoleto "
                           "antes de enviá-lo novamente.\n\nJá verificou e deseja enviar o boleto novamente?");
        // Any answer but Yes leaves before the release below, so the title stays marked and the
        // next attempt asks again.
        if (Dialogs::PerguntaPadraoNao(pergunta) != ModalResult::Yes)
            throw Abort();
        LiberaReenvioPlugBoleto(Titulo);
    }
    // Reads the open rows of both queries, so Reabre must have run for this title.
    IncluirBoletosPlugBoleto(*Q_ParametrosPlugBoleto, *Q_Obs_Banco, nullptr);
}

void TConsultasPlugBoleto::Fecha()
{
    // Titulo, OpcaoValor and DataBase keep their values, so a later Reabre loads the same title.
    Q_ParametrosPlugBoleto->Close();
    Q_Obs_Banco->Close();
    Q_SolicitaPlugBoleto->Close();
}
