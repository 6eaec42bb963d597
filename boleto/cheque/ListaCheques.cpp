/*
 * Keeps the cheques a window is going to print and carries their numbers and payees to the bank
 * movements. Movements enter the list by PreencheNaoImpressos or Adiciona, and Seleciona reads
 * them out as ChequeListado values, which the check, the numbering, the printing and the removal
 * all take as input. A cheque's number is not carried in that input: it is primeiro plus the
 * cheque's position, so the same list in the same order has to go to each of these steps. The
 * other functions read a bank's form and the data of copies and versos.
 */
#include "boleto/cheque/ListaCheques.h"

#include "boleto/cheque/ChequeSQL.h"
#include "boleto/matricial/BaseMatricial.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/types/Exception.h"

namespace {

// Runs a statement that returns no rows. The SQL is set before the callback runs, because the
// callback looks its parameters up by name; the CREATE statements have none and pass no callback.
// Errors go on to the caller.
void Executa(Database &base, const char *sql, const std::function<void(Query &)> &parametros = {})
{
    Query q(base);
    q.SQL->Add(QString::fromUtf8(sql));
    if (parametros)
        parametros(q);
    q.ExecSQL();
}

// Expects the query to stand on a row of SelecionaParaImprimir, whose columns it reads by name. A
// column dropped from that statement has to be dropped here too.
ChequeListado LeCheque(const Query &q)
{
    ChequeListado c;
    c.movimento = q.FieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO")).AsLargeInt();
    c.conta = q.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).AsInteger();
    c.empresa = q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger();
    c.documento = q.FieldByName(QStringLiteral("DOCUMENTO")).AsString();
    c.documentoMovimento = q.FieldByName(QStringLiteral("DOCUMENTO_MOVIMENTO")).AsString();
    c.nominal = q.FieldByName(QStringLiteral("NOMINAL")).AsString();
    c.valor = q.FieldByName(QStringLiteral("VALOR")).AsCurrency();
    c.data = q.FieldByName(QStringLiteral("DATA")).AsDateTime();
    return c;
}

// Null reads as 0, so the tests in LeLeiauteCheque catch an unset column and a zero alike.
int Inteiro(const Query &q, const char *campo)
{
    const Field &f = q.FieldByName(QString::fromLatin1(campo));
    return f.IsNull() ? 0 : f.AsInteger();
}

} // namespace

// The order matters: ProximaLista reads the sequence that the line before it creates. For a second
// window in the same session both CREATE statements do nothing, and it simply gets the next
// number.
ListaCheques::ListaCheques(Database &base) : base_(base)
{
    Executa(base_, ChequeSQL::CriaTabelaTrabalho);
    Executa(base_, ChequeSQL::CriaSequenciaLista);
    Query q(base_);
    q.SQL->Add(QString::fromUtf8(ChequeSQL::ProximaLista));
    q.Open();
    numero_ = q.Fields(0).AsInteger();
}

// An exception leaving a destructor would end the program, so it is swallowed here. A caller that
// needs to know of a failure calls Encerra itself first; the second delete then finds no rows.
ListaCheques::~ListaCheques()
{
    try {
        Encerra();
    } catch (...) {
        // A lost connection takes the session's table with it.
    }
}

void ListaCheques::Encerra()
{
    // Without a connection there is nothing to delete, since the temporary table ended with its
    // session.
    if (!base_.Connected())
        return;
    Executa(base_, ChequeSQL::ApagaLista, [this](Query &q) { q.ParamByName(QStringLiteral("lista")).SetAsInteger(numero_); });
}

void ListaCheques::PreencheNaoImpressos()
{
    Executa(base_, ChequeSQL::PreencheNaoImpressos,
            [this](Query &q) { q.ParamByName(QStringLiteral("lista")).SetAsInteger(numero_); });
}

// Looks the movement up in this list and then inserts it, lists it again or leaves it alone. The
// result tells the caller which of the three happened.
ListaCheques::Adicao ListaCheques::Adiciona(std::int64_t movimento)
{
    Query q(base_);
    q.SQL->Add(QString::fromUtf8(ChequeSQL::SituacaoNaLista));
    q.ParamByName(QStringLiteral("lista")).SetAsInteger(numero_);
    q.ParamByName(QStringLiteral("movimento")).SetAsLargeInt(movimento);
    q.Open();
    const auto parametros = [&](Query &c) {
        c.ParamByName(QStringLiteral("lista")).SetAsInteger(numero_);
        c.ParamByName(QStringLiteral("movimento")).SetAsLargeInt(movimento);
    };
    if (q.Eof()) {
        Executa(base_, ChequeSQL::InsereMovimento, parametros);
        return Adicao::Adicionado;
    }
    // A row still waiting to print is left untouched, so a payee edited in the grid survives a
    // second add.
    if (q.FieldByName(QStringLiteral("IMPRIME")).AsInteger() == 1)
        return Adicao::JaExiste;
    // Refreshes documento_movimento because printing has changed the movement. A cheque listed
    // with "-" and printed as 120 now has to be compared with "120", or the next print would take
    // it for one changed elsewhere.
    Executa(base_, ChequeSQL::RelistaMovimento, parametros);
    return Adicao::Relistado;
}

QList<ChequeListado> ListaCheques::Seleciona(int conta, std::int64_t primeiro, std::int64_t ultimo) const
{
    Query q(base_);
    q.SQL->Add(QString::fromUtf8(ChequeSQL::SelecionaParaImprimir));
    q.ParamByName(QStringLiteral("lista")).SetAsInteger(numero_);
    q.ParamByName(QStringLiteral("conta")).SetAsInteger(conta);
    // Both ends count: 101 to 105 asks for 105 - 101 + 1 = 5 rows. A reversed range such as 105 to
    // 101 gives -3, which is raised to 0 because PostgreSQL refuses a negative LIMIT.
    q.ParamByName(QStringLiteral("quantidade")).SetAsLargeInt(std::max<std::int64_t>(ultimo - primeiro + 1, 0));
    q.Open();
    QList<ChequeListado> cheques;
    for (q.First(); !q.Eof(); q.Next())
        cheques << LeCheque(q);
    return cheques;
}

// Writes to the print list alone; the movements get their numbers in ImprimeFacesCheques. Commit
// is reached only after every row was updated. The cheques passed in are not changed, so their
// documento still shows the earlier number.
void ListaCheques::Numera(const QList<ChequeListado> &cheques, std::int64_t primeiro)
{
    ScopedTransaction transacao(base_);
    std::int64_t numero = primeiro;
    for (const ChequeListado &c : cheques)
        Executa(base_, ChequeSQL::NumeraLinha, [&](Query &q) {
            q.ParamByName(QStringLiteral("lista")).SetAsInteger(numero_);
            q.ParamByName(QStringLiteral("movimento")).SetAsLargeInt(c.movimento);
            // The counter lives outside the callback and moves on once per row, as Executa calls
            // the callback once. Starting at 500, three cheques get 500, 501 and 502.
            q.ParamByName(QStringLiteral("documento")).SetAsString(QString::number(numero++));
        });
    transacao.Commit();
}

// Marks the rows as printed without deleting them, which is what lets Adiciona answer Relistado
// later.
void ListaCheques::Retira(const QList<ChequeListado> &cheques)
{
    ScopedTransaction transacao(base_);
    for (const ChequeListado &c : cheques)
        Executa(base_, ChequeSQL::RetiraLinha, [&](Query &q) {
            q.ParamByName(QStringLiteral("lista")).SetAsInteger(numero_);
            q.ParamByName(QStringLiteral("movimento")).SetAsLargeInt(c.movimento);
        });
    transacao.Commit();
}

std::int64_t ListaCheques::PropostaPrimeiroNumero(Database &base, int conta)
{
    Query q(base);
    q.SQL->Add(QString::fromUtf8(ChequeSQL::PropostaPrimeiroNumero));
    q.ParamByName(QStringLiteral("conta")).SetAsInteger(conta);
    q.Open();
    // An aggregate without GROUP BY returns one row even for an account with no cheques, so no Eof
    // test is needed. Documents "98", "ABC" and "120" propose 121.
    return q.Fields(0).AsLargeInt();
}

QStringList ListaCheques::NumerosOcupados(Database &base, int conta, const QList<ChequeListado> &cheques,
                                          std::int64_t primeiro)
{
    // With no cheques the range would end before it starts, so there is nothing to ask.
    if (cheques.isEmpty())
        return {};
    // The cheques' own movements are left out of the search, so printing a cheque again under the
    // number it already has is no conflict. Their keys travel as one text such as "15,18", which
    // the statement splits into an array.
    QStringList proprios;
    for (const ChequeListado &c : cheques)
        proprios << QString::number(c.movimento);
    Query q(base);
    q.SQL->Add(QString::fromUtf8(ChequeSQL::NumerosOcupados));
    q.ParamByName(QStringLiteral("conta")).SetAsInteger(conta);
    q.ParamByName(QStringLiteral("primeiro")).SetAsLargeInt(primeiro);
    // The last number is inclusive: three cheques from 200 take 200 to 202.
    q.ParamByName(QStringLiteral("ultimo")).SetAsLargeInt(primeiro + cheques.size() - 1);
    q.ParamByName(QStringLiteral("proprios")).SetAsString(proprios.join(u','));
    q.Open();
    QStringList ocupados;
    // Numbers are compared by value but returned as stored, apart from outer blanks: a document
    // "000120" conflicts with 120 and is reported as "000120".
    for (q.First(); !q.Eof(); q.Next())
        ocupados << q.Fields(0).AsString();
    return ocupados;
}

QString MensagemNumeroOcupado(const QStringList &numeros)
{
    return QStringLiteral("ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !\n"
                          "Cheque(s) nº %1.")
        .arg(numeros.join(QStringLiteral(", ")));
}

LeiauteCheque LeLeiauteCheque(Database &base, int codigoBanco)
{
    Query q(base);
    q.SQL->Add(QString::fromUtf8(ChequeSQL::LeiauteBanco));
    q.ParamByName(QStringLiteral("banco")).SetAsInteger(codigoBanco);
    q.Open();
    if (q.Eof())
        throw Exception(QStringLiteral("Banco Inexistente !"));
    // A form without a positive width, cheque count and line count cannot be laid out, so it stops
    // here. The line and column positions are not tested and may come back as 0.
    if (Inteiro(q, "LARGURA") <= 0 || Inteiro(q, "QUANTIDADE_CHEQUES") <= 0 || Inteiro(q, "QUANTIDADE_LINHAS") <= 0)
        throw Exception(QStringLiteral("O banco %1 não tem o formulário de cheque configurado (largura, quantidade de "
                                       "cheques e de linhas).")
                            .arg(codigoBanco));
    LeiauteCheque l;
    l.codigoBanco = codigoBanco;
    l.nomeBanco = q.FieldByName(QStringLiteral("NOME")).AsString();
    l.oitavos = Inteiro(q, "IMPRESSAO_OITAVOS") == 1;
    l.largura = Inteiro(q, "LARGURA");
    l.quantidadeCheques = Inteiro(q, "QUANTIDADE_CHEQUES");
    l.quantidadeLinhas = Inteiro(q, "QUANTIDADE_LINHAS");
    l.linhaValor = Inteiro(q, "LINHA_VALOR");
    l.colunaValor = Inteiro(q, "COLUNA_VALOR");
    l.linhaExtenso1 = Inteiro(q, "LINHA_EXTENSO1");
    l.colunaExtenso1 = Inteiro(q, "COLUNA_EXTENSO1");
    l.linhaExtenso2 = Inteiro(q, "LINHA_EXTENSO2");
    l.colunaExtenso2 = Inteiro(q, "COLUNA_EXTENSO2");
    l.linhaNominal = Inteiro(q, "LINHA_NOMINAL");
    l.colunaNominal = Inteiro(q, "COLUNA_NOMINAL");
    l.linhaData = Inteiro(q, "LINHA_DATA");
    l.colunaData = Inteiro(q, "COLUNA_DATA");
    l.linhaAno = Inteiro(q, "LINHA_ANO");
    l.colunaAno = Inteiro(q, "COLUNA_ANO");
    return l;
}

// Gathers all the data for the faces first, then opens the printer, writes the faces and hands the
// movement updates and the closing of the printer to MarcaAoImprimir. Numbers are counted from
// primeiro in list order, so the list has to be the one given to Numera with the same primeiro.
void ImprimeFacesCheques(Database &base, MatrixPrinter &impressora, const LeiauteCheque &leiaute,
                         const QList<ChequeListado> &cheques, std::int64_t primeiro)
{
    if (cheques.isEmpty())
        return;
    QList<FaceCheque> faces;
    {
        Query cidade(base);
        cidade.SQL->Add(QString::fromUtf8(ChequeSQL::CidadeEmpresa));
        cidade.Open();
        Query parametro(base);
        parametro.SQL->Add(QString::fromUtf8(ChequeSQL::ImprimirValorExtenso));
        for (const ChequeListado &c : cheques) {
            // The setting belongs to each cheque's company, so the query is closed and opened
            // again with a new parameter for each one.
            parametro.Close();
            parametro.ParamByName(QStringLiteral("empresa")).SetAsInteger(c.empresa);
            parametro.Open();
            faces << FaceCheque{c.valor, c.nominal, c.data, cidade.Eof() ? QString() : cidade.Fields(0).AsString(),
                                !parametro.Eof() && parametro.Fields(0).AsInteger() != 0};
        }
    }
    const QString nadaMudou = QStringLiteral("Nenhum cheque foi numerado.");
    FormularioCheque(impressora, leiaute, true);
    impressora.open(QStringLiteral("Cheques"));
    ConfirmaImpressora(impressora, nadaMudou);
    // The form is applied again after the printer was opened and confirmed, so the faces are
    // written with this bank's form whatever those steps did to the settings.
    FormularioCheque(impressora, leiaute, true);
    EscreveFaces(impressora, leiaute, faces);
    MarcaAoImprimir(
        [&](Database &) {
            // The count starts again from primeiro each time the callback runs.
            std::int64_t numero = primeiro;
            for (const ChequeListado &c : cheques) {
                Query q(base);
                q.SQL->Add(QString::fromUtf8(ChequeSQL::GravaNumeroNominal));
                q.ParamByName(QStringLiteral("documento")).SetAsString(QString::number(numero++));
                q.ParamByName(QStringLiteral("nominal")).SetAsString(c.nominal);
                q.ParamByName(QStringLiteral("movimento")).SetAsLargeInt(c.movimento);
                // The update matches only while the movement still has the document it was listed
                // with. If it was listed with "-" and another window has since made it 305, no row
                // is updated and the check below stops the run.
                q.ParamByName(QStringLiteral("anterior")).SetAsString(c.documentoMovimento);
                try {
                    q.ExecSQL();
                } catch (const EDBEngineError &e) {
                    // Another window gave the number to another cheque of the
                    // account after this one checked it.
                    impressora.abort();
                    // The counter has already moved on when the error arrives: if 305 was refused,
                    // numero is 306, hence numero - 1. Other database errors are passed on
                    // unchanged once the job is aborted.
                    if (e.constraintName() == QLatin1String("movimento_bancario_numero_cheque"))
                        throw Exception(MensagemNumeroOcupado({QString::number(numero - 1)}) +
                                        QStringLiteral("\nNenhum cheque foi impresso nem numerado."));
                    throw;
                }
                // Zero rows is no database error, so it has to be tested here. The job is aborted
                // before the exception leaves, as the faces are already written to it.
                if (q.RowsAffected() != 1) {
                    impressora.abort();
                    throw Exception(QStringLiteral("O cheque de %1 (movimento %2) foi impresso ou alterado em outra "
                                                   "janela.\nNenhum cheque foi impresso nem numerado.")
                                        .arg(c.nominal)
                                        .arg(c.movimento));
                }
            }
        },
        [&] { impressora.close(); }, nadaMudou);
}

// The rows all belong to one movement, so the bank, date, number and payee are simply set again on
// each pass while the titles pile up. Without rows the result keeps its defaults and an empty
// title list.
CopiaCheque LeCopiaCheque(Database &base, std::int64_t movimento, int codigoBanco)
{
    Query q(base);
    q.SQL->Add(QString::fromUtf8(ChequeSQL::TitulosCopia));
    q.ParamByName(QStringLiteral("seq")).SetAsLargeInt(movimento);
    // Used just by the budget commitment part of the statement; for paid titles the bank comes
    // from the movement's account.
    q.ParamByName(QStringLiteral("codigo_banco")).SetAsInteger(codigoBanco);
    q.Open();
    CopiaCheque c;
    for (q.First(); !q.Eof(); q.Next()) {
        c.nomeBanco = q.FieldByName(QStringLiteral("NOME_BANCO")).AsString();
        c.data = q.FieldByName(QStringLiteral("DATA")).AsDateTime();
        c.documento = q.FieldByName(QStringLiteral("DOCUMENTO")).AsString();
        c.nominal = q.FieldByName(QStringLiteral("NOMINAL")).AsString();
        c.titulos << TituloCopia{q.FieldByName(QStringLiteral("CODIGO_ESPECIE")).AsString(),
                                 q.FieldByName(QStringLiteral("NUMERO_TITULO")).AsString(),
                                 q.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString(),
                                 q.FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsCurrency()};
    }
    return c;
}

// Gives an empty list for a cheque that paid no title, including one of a budget commitment.
QList<TituloVerso> TitulosVerso(Database &base, std::int64_t movimento)
{
    Query q(base);
    q.SQL->Add(QString::fromUtf8(ChequeSQL::TitulosVerso));
    q.ParamByName(QStringLiteral("seq")).SetAsLargeInt(movimento);
    q.Open();
    QList<TituloVerso> titulos;
    for (q.First(); !q.Eof(); q.Next())
        titulos << TituloVerso{q.FieldByName(QStringLiteral("CODIGO_ESPECIE")).AsString(),
                               q.FieldByName(QStringLiteral("NUMERO_TITULO")).AsString(),
                               q.FieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).AsString()};
    return titulos;
}
