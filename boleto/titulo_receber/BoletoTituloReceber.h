#pragma once

// What the receivable boleto windows share: the checks of a boleto action,
// the remittance type of a title's account, the nosso número of a title and
// the three queries of the PlugBoleto road.

#include "platform/types/DateTime.h"

#include <QObject>
#include <QString>

#include <functional>

class Query;

// --- Checks (no database) ----------------------------------------------------

// The base date and justification an action needs: the refusal's text, empty
// when both are good. The send button words the justification's refusal in
// its own way (ParaEnvio).
QString RecusaDataBaseJustificativa(const DateTime &DataBase, const QString &Justificativa, bool ParaEnvio = false);
// "Valor Atualizado": the base date proposed for a title.
DateTime DataBaseValorAtualizado(const DateTime &Hoje, const DateTime &VencimentoOriginal);
// "Valor Atualizado": the refusal of a typed base date, empty when good.
QString RecusaDataBaseValorAtualizado(const DateTime &DataBase, const DateTime &Hoje,
                                      const DateTime &VencimentoOriginal);

// --- Database ------------------------------------------------------------------

// TIPO_REMESSA of the title's own current account ("PM", "PA" register
// through the PlugBoleto service); empty when none.
QString TipoRemessaTitulo(double SequencialTitulo);
bool RemessaPlugBoleto(const QString &TipoRemessa);
// One call of the receivables package (Sql, its parameters bound by Liga)
// in a transaction of its own, committed, unless the caller has one; a
// failure is rolled back and raised.
void ExecutaPacoteTituloReceber(const QString &Sql, const std::function<void(Query &)> &Liga);
// The receivables package numbers the title (a title without number or with
// "." gets one). The call runs in a transaction of its own unless the caller
// has one; a failure is rolled back and raised.
void GeraNossoNumeroTitulo(double SequencialTitulo);

// The PlugBoleto queries of one title, bound just before each opening:
// Q_ParametrosPlugBoleto (the boleto data of the request: OPCAO_VALOR,
// DATA_BASE, TITULO_RECEBER), Q_Obs_Banco (the observation of the bank or of
// the account: BANCO and SEQUENCIAL_CONTA_CORRENTE from the open parameters)
// and Q_SolicitaPlugBoleto (SEQUENCIAL_TITULO_RECEBER, VALOR,
// ID_INTEGRACAO_PLUGBOLETO: TITULO_RECEBER).
class TConsultasPlugBoleto
{
public:
    explicit TConsultasPlugBoleto(QObject *Dono);

    Query *Q_ParametrosPlugBoleto;
    Query *Q_Obs_Banco;
    Query *Q_SolicitaPlugBoleto;
    QString FSQLPlugBoleto; // the parameters' text as loaded

    double Titulo = 0;
    int OpcaoValor = 0;
    DateTime DataBase;

    // The three reopened, then the parameters given back their text and reopened.
    void Reabre();
    // A title without nosso número (null or ".") is numbered and the queries reloaded.
    void NumeraSeNecessario();
    // Registers the boleto with the service (messages in boxes). A title whose
    // last inclusion had no answer is sent only when the clerk, asked (No by
    // default), says it was checked at the service; else Abort, nothing sent.
    void Registra();
    void Fecha();
};
