/*
 * Builds the card and holder pages of the carrier window and runs the two exchanges behind their
 * buttons. Both handlers take one path: Recurso finds the resource to log under, the pairs are
 * built, Troca sends them, and GravaLog records the complete reply. Troca itself logs a failed
 * call or a short reply and throws, so a handler that gets past it can index the reply.
 * CnpjEmpresa goes into the pairs and into the log key, so LeEmpresa has to run before a click.
 * Consulting ends with a write to the carrier row; registering reads stored data and leaves that
 * row alone.
 */
#include "entities/roles/CartaoTransportadora.h"

#include "entities/roles/U_Entidade2_Transportadora.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"

#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QRegularExpression>

using namespace Construtores;

namespace {

// Recurso takes the first row, so with several matching entries the ORDER BY makes the lowest id
// win on every run. The next query works the same way.
const char *const ApiPamCard = R"(SELECT /*PRG # 4371*/ ID_INTEGRACAO_API FROM KAVRO_MAT.INTEGRACAO_API
 WHERE UPPER(NOME) = 'PAMCARD' ORDER BY ID_INTEGRACAO_API)";
const char *const RecursoConsulta = R"(SELECT /*PRG # 4371*/ ID_INTEGRACAO_RECURSO FROM KAVRO_MAT.INTEGRACAO_RECURSO
 WHERE ID_INTEGRACAO_API = :ID_INTEGRACAO_API AND UPPER(NOME_RECURSO) = 'FINDCARD' ORDER BY ID_INTEGRACAO_RECURSO)";
// The parameter names here must match the ones GravaLog fills in, one for each column.
const char *const InsereLog = R"(INSERT /*PRG # 4371*/ INTO KAVRO_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO,
    TIMESTAMP_LOG, IDENTIFICADOR, CHAVE, SITUACAO, JSON_RETORNO, MENSAGEM_RETORNO, RESOLVE_INTEGRACAO, JSON_ENVIO)
VALUES (:ID_INTEGRACAO_LOG, :ID_INTEGRACAO_RECURSO, :TIMESTAMP_LOG, :IDENTIFICADOR, :CHAVE, :SITUACAO, :JSON_RETORNO,
    :MENSAGEM_RETORNO, :RESOLVE_INTEGRACAO, :JSON_ENVIO))";

// The holder as stored: the entity, its country, its employee row when it has
// one, and its carrier row, which must have an RNTRC.
const char *const Portador = R"(SELECT /*PRG # 4371*/ E.TIPO_ENTIDADE,
       COALESCE(E.NUMERO_RG, T.PORTADOR_RG) AS RG,
       F.UF_EMISSAO_RG, F.DATA_EMISSAO_RG,
       E.NOME,
       COALESCE(E.DATA_NASCIMENTO, T.PORTADOR_DATA_NASCIMENTO) AS DATA_NASCIMENTO,
       F.SEXO, E.ENDERECO, E.NUMERO, E.COMPLEMENTO_ENDERECO, E.BAIRRO, E.CIDADE, E.UF,
       P.DESCRICAO, E.CEP, T.RESIDE_DESDE, T.PORTADOR_NOME, E.CPF_CNPJ,
       CASE WHEN E.TIPO_ENTIDADE = 'F' THEN E.CPF_CNPJ ELSE T.PORTADOR_CPF END AS CPF,
       T.TIPO_PROPRIEDADE, T.RNTRC, T.NUMERO_CARTAO, T.NUMERO_CONTROLE,
       E.FONE, E.CELULAR AS NRO_CELULAR, T.OPERADORA_CELULAR
  FROM KAVRO_VEN.ENTIDADE E
  JOIN KAVRO_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = E.ID_ENTIDADE
  LEFT JOIN KAVRO_FIS.PAIS P ON P.ID_PAIS = E.ID_PAIS
  LEFT JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO =
       (SELECT MIN(X.CODIGO_FUNCIONARIO) FROM KAVRO_RH.FUNCIONARIO X WHERE X.ID_ENTIDADE = E.ID_ENTIDADE)
 WHERE E.ID_ENTIDADE = :ID_ENTIDADE
   AND TRIM(T.RNTRC) IS NOT NULL
   AND TRIM(T.RNTRC) <> '')";

const char *const CnpjDaEmpresa = "SELECT /*PRG # 4371*/ CGC FROM KAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA";

// A null date becomes an empty text, so its pair is still sent, with a blank value. The upper-case
// MM is the month in Qt formats; lower-case mm would give minutes.
QString data(const Field &f)
{
    return f.IsNull() ? QString() : f.AsDateTime().toQDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

// What the log's request text holds: every pair built, "key = value" and CR, in order.
QString textoEnvio(const ARFields &Pares)
{
    // The last pair ends in a CR too. Troca and both click handlers build the log text here, so a
    // failed call and a complete one are logged in the same form.
    QString texto;
    for (const RFields &p : Pares)
        texto += TTComunicacaoPamCard::fieldsTitle(p.field) + QStringLiteral(" = ") + p.value + QLatin1Char('\r');
    return texto;
}

// Makes a look-up query that Dono owns and frees. It is left closed here; Abre opens it.
Query *lista(QObject *Dono, const char *Nome, const char *Sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), Dono);
    q->setObjectName(QLatin1String(Nome));
    q->SQL.SetText(QString::fromUtf8(Sql));
    return q;
}

} // namespace

namespace PamCard {

// Keeps two characters by position, so it relies on the area code standing right after one leading
// character such as a parenthesis.
QString Ddd(const QString &Fone)
{
    return QStringLiteral("0") + Fone.mid(1, 2);
}

// "(19) 3266-4400" loses its dash, then mid(4) skips "(19)" and leaves " 32664400", which trims to
// "32664400". A text of four characters or fewer gives an empty result, since mid past the end is
// no error in Qt.
QString Numero(const QString &Fone)
{
    return QString(Fone).remove(QLatin1Char('-')).mid(4).trimmed().left(13);
}

// An invalid QDate is how ParesInclusao passes on a null column.
QString ResideDesde(const QDate &Data)
{
    return Data.isValid() ? Data.toString(QStringLiteral("MM/yyyy")) : QString();
}

// "1234567" has 7 characters, so 9 - 7 = 2 zeros go in front: "001234567". A text of 9 or more is
// returned as it is, trimmed but not cut.
QString Rntrc(const QString &Rntrc)
{
    const QString r = Rntrc.trimmed();
    return r.size() >= 9 ? r : QString(9 - r.size(), QLatin1Char('0')) + r;
}

} // namespace PamCard

// The window is the QObject parent, so this object and the queries it owns go away with it.
// Nothing is opened here: the pages are only built and wired, and the boxes get their rows in
// Abre.
CartaoTransportadora::CartaoTransportadora(TF_Entidade2_Transportadora &Janela, Panel *Grupo) : QObject(&Janela), janela_(Janela)
{
    setObjectName(QStringLiteral("CartaoTransportadora"));
    Q_TipoCartao = lista(this, "Q_TipoCartao", "SELECT /*PRG # 4371*/ * FROM KAVRO_FIS.V_TIPO_CARTAO ORDER BY 1");
    Q_OperadoraCelular = lista(this, "Q_OperadoraCelular", "SELECT /*PRG # 4371*/ * FROM KAVRO_VEN.V_OPERADORA_CELULAR ORDER BY 1");
    Q_TipoPropriedade = lista(this, "Q_TipoPropriedade", "SELECT /*PRG # 4371*/ * FROM KAVRO_FIS.V_TIPO_PROPRIEDADE ORDER BY 1");

    PageControlCartao = new PageControl(Grupo, QStringLiteral("PageControlCartao"));
    Grupo->AddRow(PageControlCartao);
    TabDadosCartao = PageControlCartao->AddSheet(QStringLiteral("TabDadosCartao"), QStringLiteral("Dados do Cartão"));
    TabPortador = PageControlCartao->AddSheet(QStringLiteral("TabPortador"), QStringLiteral("Portador"));

    Panel *d = TabDadosCartao;
    DBEdit_Banco = Codigo(d, QStringLiteral("DBEdit_Banco"), QStringLiteral("Banco"), QStringLiteral("CODIGO_BANCO"), QStringLiteral("NOME_BANCO"));
    DBEdit_NumeroCartao = Campo(d, QStringLiteral("DBEdit_NumeroCartao"), QStringLiteral("Número Cartão"), QStringLiteral("NUMERO_CARTAO"));
    cbTipoCartao = new DBLookupComboBox(d, QStringLiteral("cbTipoCartao"), nullptr, QStringLiteral("TIPO_CARTAO"), Q_TipoCartao,
                                        QStringLiteral("Código"), QStringLiteral("DESCRICAO"));
    d->AddRow(QStringLiteral("Tipo Cartão"), cbTipoCartao);
    Campo(d, QStringLiteral("DBEdit_NumeroControle"), QStringLiteral("Número Controle"), QStringLiteral("NUMERO_CONTROLE"));
    // Disabled because the user does not type the status; SpeedButton2Click writes it from the
    // reply.
    Campo(d, QStringLiteral("DBEdit_Status"), QStringLiteral("Status"), QStringLiteral("STATUS"))->setEnabled(false);

    Panel *p = TabPortador;
    DBEdit_PortadorNome = Campo(p, QStringLiteral("DBEdit_PortadorNome"), QStringLiteral("Nome"), QStringLiteral("PORTADOR_NOME"));
    cbOperadoraCelular = new DBLookupComboBox(p, QStringLiteral("cbOperadoraCelular"), nullptr, QStringLiteral("OPERADORA_CELULAR"),
                                              Q_OperadoraCelular, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    p->AddRow(QStringLiteral("Operadora Celular"), cbOperadoraCelular);
    cbTipoPropriedade = new DBLookupComboBox(p, QStringLiteral("cbTipoPropriedade"), nullptr, QStringLiteral("TIPO_PROPRIEDADE"),
                                             Q_TipoPropriedade, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    p->AddRow(QStringLiteral("Tipo Propriedade"), cbTipoPropriedade);
    Campo<DBDateEdit>(p, QStringLiteral("DBEdit_ResideDesde"), QStringLiteral("Reside Desde"), QStringLiteral("RESIDE_DESDE"));
    DBEdit_PortadorRG = Campo(p, QStringLiteral("DBEdit_PortadorRG"), QStringLiteral("RG"), QStringLiteral("PORTADOR_RG"));
    DBEdit_PortadorCPF = Campo(p, QStringLiteral("DBEdit_PortadorCPF"), QStringLiteral("CPF"), QStringLiteral("PORTADOR_CPF"));
    Campo<DBDateEdit>(p, QStringLiteral("DBEdit_PortadorNascimento"), QStringLiteral("Data Nascimento"),
                      QStringLiteral("PORTADOR_DATA_NASCIMENTO"));

    QWidget *barra = Barra(Grupo);
    SpeedButton2 = Botao(barra, QStringLiteral("SpeedButton2"), QStringLiteral("Consultar"));
    SpeedButton3 = Botao(barra, QStringLiteral("SpeedButton3"), QStringLiteral("Incluir Cartão"));
    // The handlers capture this, which holds as long as the buttons do not outlive this object.
    SpeedButton2->OnClick = [this](QObject *) { SpeedButton2Click(); };
    SpeedButton3->OnClick = [this](QObject *) { SpeedButton3Click(); };
    PageControlCartao->OnChange = [this](QObject *) { PageControlCartaoChange(); };
}

// The emptiness check has to come before Fields(0) is read. CnpjEmpresa is set only on success, so
// after a refusal it keeps its former value.
void CartaoTransportadora::LeEmpresa()
{
    Query cnpj(QStringLiteral("Data_Base"));
    cnpj.SQL.SetText(QString::fromUtf8(CnpjDaEmpresa));
    cnpj.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(RetornaEmpresa());
    cnpj.Open();
    if (cnpj.IsEmpty())
        throw Abort();
    CnpjEmpresa = cnpj.Fields(0).AsString();
}

void CartaoTransportadora::Abre()
{
    // A list that is already open is left as it is, so calling Abre again does not run its query a
    // second time. The boxes are reloaded after this loop because they draw on these queries.
    for (Query *q : {Q_TipoCartao, Q_OperadoraCelular, Q_TipoPropriedade})
        if (!q->Active())
            q->Open();
    for (DBLookupComboBox *c : {cbTipoCartao, cbOperadoraCelular, cbTipoPropriedade})
        c->Reload();
    PageControlCartao->SetActivePage(TabDadosCartao);
}

// The type is compared with "J" only, so any other value takes the path of a natural person: the
// edits stay disabled and the values are copied from the entity.
void CartaoTransportadora::PageControlCartaoChange()
{
    for (DBEdit *e : {DBEdit_PortadorNome, DBEdit_PortadorRG, DBEdit_PortadorCPF})
        e->setEnabled(false);
    const Query *entidade = F_Entidade2_Detalhe->qryEntidade;
    if (entidade->FieldByName(QStringLiteral("TIPO_ENTIDADE")).AsString() == QLatin1String("J")) {
        for (DBEdit *e : {DBEdit_PortadorNome, DBEdit_PortadorRG, DBEdit_PortadorCPF})
            e->setEnabled(true);
        return;
    }
    // The copy below writes to the carrier row, so it is skipped while the window is not editing.
    // Merely looking at the page then changes nothing.
    if (!janela_.Editando())
        return;
    const std::pair<const char *, const char *> copias[] = {
        {"PORTADOR_CPF", "CPF_CNPJ"}, {"PORTADOR_RG", "NUMERO_RG"}, {"PORTADOR_NOME", "NOME"}};
    // Whatever the holder columns held is overwritten each time the page changes during an edit,
    // so the entity's data wins.
    for (const auto &[coluna, origem] : copias)
        janela_.QryTransportadora->FieldByName(QLatin1String(coluna)).SetValue(entidade->FieldByName(QLatin1String(origem)).Value());
}

// Both handlers call this before Troca, so no exchange starts without a resource id to log it
// under. The second query depends on the id found by the first, which is why each has its own
// check and message.
double CartaoTransportadora::Recurso() const
{
    Query api(QStringLiteral("Data_Base"));
    api.SQL.SetText(QString::fromUtf8(ApiPamCard));
    api.Open();
    if (api.IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("ATENÇÃO! Não foi encontrado nenhum cadastro de API referente a PamCard para executar a consulta."),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    Query recurso(QStringLiteral("Data_Base"));
    recurso.SQL.SetText(QString::fromUtf8(RecursoConsulta));
    recurso.ParamByName(QStringLiteral("ID_INTEGRACAO_API")).SetValue(api.Fields(0).Value());
    recurso.Open();
    if (recurso.IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("ATENÇÃO! Não foi encontrado nenhum cadastro do recurso referente a consulta de cartão da PamCard."),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    return recurso.Fields(0).AsFloat();
}

// Writes one log row under a fresh id from the sequence. Momento is passed in rather than taken
// here, so the row carries the time the handler fixed before the call, however long the reply
// took.
void CartaoTransportadora::GravaLog(double Recurso, const QDateTime &Momento, TContext Contexto, const QString &Situacao,
                                    const QString &Retorno, const QString &Mensagem, bool Pendente, const QString &Envio) const
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(InsereLog));
    q.ParamByName(QStringLiteral("ID_INTEGRACAO_LOG")).SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_MAT.SQ_INTEGRACAO_LOG")));
    q.ParamByName(QStringLiteral("ID_INTEGRACAO_RECURSO")).SetAsFloat(Recurso);
    q.ParamByName(QStringLiteral("TIMESTAMP_LOG")).SetAsDateTime(DateTime::fromQDateTime(Momento));
    q.ParamByName(QStringLiteral("IDENTIFICADOR")).SetAsString(TTComunicacaoPamCard::contextTitle(Contexto));
    // The company's CNPJ by its digits, kept as text (leading zeros too).
    q.ParamByName(QStringLiteral("CHAVE")).SetAsString(QString(CnpjEmpresa).remove(QRegularExpression(QStringLiteral("\\D"))));
    // Cut to 200 characters because in a consultation this text comes straight from the reply,
    // whose length is not under our control.
    q.ParamByName(QStringLiteral("SITUACAO")).SetAsString(Situacao.left(200));
    q.ParamByName(QStringLiteral("JSON_RETORNO")).SetAsString(Retorno);
    q.ParamByName(QStringLiteral("MENSAGEM_RETORNO")).SetAsString(Mensagem);
    // 1 leaves the entry open and 0 closes it. The handlers pass a non-zero result code as open,
    // and Troca passes true for both of its failures.
    q.ParamByName(QStringLiteral("RESOLVE_INTEGRACAO")).SetAsInteger(Pendente ? 1 : 0);
    q.ParamByName(QStringLiteral("JSON_ENVIO")).SetAsString(Envio);
    q.ExecSQL();
}

// Minimo must be at least one more than the highest reply index the caller reads: consulting reads
// retorno[6] and asks for 7, registering reads retorno[1] and asks for 2. Raise it along with any
// new index.
std::unique_ptr<TReturnPamCard> CartaoTransportadora::Troca(TContext Contexto, const ARFields &Pares, double Recurso,
                                                            const QDateTime &Momento, int Minimo)
{
    const QString envio = textoEnvio(Pares);
    std::unique_ptr<TReturnPamCard> r;
    try {
        r = TTComunicacaoPamCard().getPamCard(Contexto, Pares);
    } catch (const std::exception &e) {
        // Logged before the rethrow, as control does not come back here. The plain throw passes on
        // the original exception with its type and text.
        GravaLog(Recurso, Momento, Contexto, QStringLiteral("Falha na comunicação"), QString(), QString::fromUtf8(e.what()), true, envio);
        throw;
    }
    // With 3 pairs against a Minimo of 7, the row is logged as open, the user reads "3 campo(s)
    // recebido(s), 7 esperado(s)", and Abort stops the handler. The message text sits in the
    // second pair, so a reply of one pair or none is logged with an empty one.
    if (r->retorno.size() < Minimo) {
        const QString mensagem = r->retorno.size() > 1 ? r->retorno[1].valor : QString();
        GravaLog(Recurso, Momento, Contexto, QStringLiteral("Resposta incompleta"), r->toString(), mensagem, true, envio);
        Dialogs::MessageDlg(QStringLiteral("A resposta da PamCard veio incompleta: %1 campo(s) recebido(s), %2 esperado(s).")
                                .arg(r->retorno.size())
                                .arg(Minimo),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    return r;
}

// "Consultar": the card's status at PamCard, stored on the carrier row.
void CartaoTransportadora::SpeedButton2Click()
{
    // Checks the card number first, so a carrier without a card causes neither a look-up of the
    // resource nor a call.
    Query *t = janela_.QryTransportadora;
    const QString cartao = t->FieldByName(QStringLiteral("NUMERO_CARTAO")).AsString();
    if (cartao.trimmed().isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Não existe cartão cadastrado. Verifique."), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    const double recurso = Recurso();
    const ARFields pares{{fContratanteDocNum, CnpjEmpresa}, {fCartaoNum, cartao}};
    // Midnight of the current day: the consultation's log row carries the date without a time,
    // while registration logs the exact moment.
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    const std::unique_ptr<TReturnPamCard> r = Troca(cFinCard, pares, recurso, hoje, 7);
    const QString situacao = r->retorno[6].valor;
    // The log statement runs before the message and before the carrier row is touched, so a
    // failure while storing the status comes after it.
    GravaLog(recurso, hoje, cFinCard, situacao, r->toString(), r->retorno[1].valor, r->codigoResultado != 0, textoEnvio(pares));
    Dialogs::ShowMessage(r->retorno[1].valor);
    // The row must be in edit mode before STATUS is set, and the user may have clicked without
    // editing.
    if (!janela_.Editando())
        t->Edit();
    // The status text is followed by " - " and the time of the consultation, so the row shows how
    // old the answer is. Without an AM/PM mark, hh counts 24 hours.
    t->FieldByName(QStringLiteral("STATUS"))
        .SetAsString(situacao + QStringLiteral(" - ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    // Post ends the edit, and with it any other change the user had pending in this row is stored
    // too. An exception in one of these steps skips the ones after it.
    t->Post();
    t->ApplyUpdates();
    t->CommitUpdates();
}

// Turns one row of the holder query into the pairs, with no access to the window, which is why it
// can be static. The row must have the column names of that query. It has already chosen between
// entity and holder data for RG, birth date and CPF; the name is chosen here.
ARFields CartaoTransportadora::ParesInclusao(const DataSet &Portador, const QString &Cnpj)
{
    const auto v = [&Portador](const char *coluna) { return Portador.FieldByName(QLatin1String(coluna)).AsString().trimmed(); };
    // Only "F" counts as a natural person; any other type gets the holder's name from
    // PORTADOR_NOME and the company pairs at the end.
    const bool fisica = v("TIPO_ENTIDADE") == QLatin1String("F");
    const QString fone = v("FONE"), celular = v("NRO_CELULAR");
    // Used twice below: "123-A" is sent as the number "123", digits only, and in full in the
    // complement, so "Casa" becomes "Casa, número 123-A" and the letter is not lost.
    const QString numero = v("NUMERO");
    // The null test comes first, so a missing date stays an invalid QDate and is sent as an empty
    // text.
    const QDate resideDesde = Portador.FieldByName(QStringLiteral("RESIDE_DESDE")).IsNull()
                                  ? QDate()
                                  : Portador.FieldByName(QStringLiteral("RESIDE_DESDE")).AsDateTime().toQDateTime().date();
    ARFields pares{
        {fContratanteDocNum, Cnpj},
        {fCartaoNum, v("NUMERO_CARTAO").remove(QLatin1Char(' '))},
        {fCartaoPortadorDocTipo, QStringLiteral("2")},
        {fCartaoPortadorDocNum, v("CPF")},
        {fCartaoPortadorRg, v("RG")},
        {fCartaoPortadorUfrg, v("UF_EMISSAO_RG")},
        {fCartaoPortadorRgEmissorId, QStringLiteral("1")},
        {fCartaoPortadorRgEmissaoData, data(Portador.FieldByName(QStringLiteral("DATA_EMISSAO_RG")))},
        {fCartaoPortadorRntrc, PamCard::Rntrc(v("RNTRC"))},
        {fCartaoPortadorNome, fisica ? v("NOME") : v("PORTADOR_NOME")},
        {fCartaoPortadorDataNasc, data(Portador.FieldByName(QStringLiteral("DATA_NASCIMENTO")))},
        {fCartaoPortadorNacionalidadeId, QStringLiteral("1")},
        {fCartaoPortadorSexo, v("SEXO")},
        {fCartaoPortadorEndLogradouro, v("ENDERECO")},
        {fCartaoPortadorEndNum, QString(numero).remove(QRegularExpression(QStringLiteral("\\D")))},
        {fCartaoPortadorEndCocomplemento, v("COMPLEMENTO_ENDERECO") + QStringLiteral(", número ") + numero},
        {fCartaoPortadorEndBairro, v("BAIRRO")},
        {fCartaoPortadorEndCidade, v("CIDADE")},
        {fCartaoPortadorEndUf, v("UF")},
        {fCartaoPortadorEndPais, v("DESCRICAO")},
        {fCartaoPortadorEndCep, v("CEP").remove(QLatin1Char('-'))},
        {fCartaoPortadorEndPropTipoId, v("TIPO_PROPRIEDADE")},
        {fCartaoPortadorEndResideDesde, PamCard::ResideDesde(resideDesde)},
        {fCartaoPortadorTelFoneDdd, PamCard::Ddd(fone)},
        {fCartaoPortadorTelFoneNum, PamCard::Numero(fone)},
        {fCartaoPortadorCelOperadoraId, v("OPERADORA_CELULAR")},
        // Without a mobile number, the phone stands for it.
        {fCartaoPortadorCelDdd, PamCard::Ddd(celular.isEmpty() ? fone : celular)},
        {fCartaoPortadorCelNumero, PamCard::Numero(celular.isEmpty() ? fone : celular)},
    };
    // For a company the pairs above describe the person who holds the card, so the company's own
    // name and CNPJ are added here. Both blocks carry the same RNTRC, that of the carrier row.
    if (!fisica)
        pares << RFields{fCartaoEmpresaNome, v("NOME")} << RFields{fCartaoEmpresaCnpj, v("CPF_CNPJ")}
              << RFields{fCartaoEmpresaRntrc, PamCard::Rntrc(v("RNTRC"))};
    return pares;
}

// "Incluir Cartão": the stored card and holder registered at PamCard.
void CartaoTransportadora::SpeedButton3Click()
{
    // Reads the holder from the database and not from the window's row, so edits not yet stored
    // are not sent. The MIN in the query keeps an entity with several employee rows from coming
    // back several times.
    Query portador(QStringLiteral("Data_Base"));
    portador.SQL.SetText(QString::fromUtf8(Portador));
    portador.ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(janela_.IdEntidade());
    portador.Open();
    // No row means either that the entity has no carrier row or that its RNTRC is blank; both get
    // this message.
    if (portador.IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Verifique o RNTRC está preenchido na aba Conhecimento de Transporte."), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    const double recurso = Recurso();
    const ARFields pares = ParesInclusao(portador, CnpjEmpresa);
    const QDateTime agora = QDateTime::currentDateTime();
    const std::unique_ptr<TReturnPamCard> r = Troca(cInsertCardFreight, pares, recurso, agora, 2);
    // A result code of 0 is success and closes the log entry; any other code is logged as an error
    // and left open. The user sees the whole reply either way.
    GravaLog(recurso, agora, cInsertCardFreight,
             r->codigoResultado != 0 ? QStringLiteral("Erro de Inclusão") : QStringLiteral("Inclusão OK"), r->toString(),
             r->retorno[1].valor, r->codigoResultado != 0, textoEnvio(pares));
    Dialogs::ShowMessage(r->toString());
}
