#pragma once

// The livestock-compliance service NicePlanet (the console's API "SMGEO"):
// the monitoring of a rural property, identified by its CAR, on request.
// obterMonitoramento opens a new request (no request id) or reads an
// existing one with its monitoring verdict; it never raises: a failure is
// told in the record (status_servico, smessage) and, when asked, in a
// message box. Every exchange leaves a row in the console's log, with the
// password and every token masked.
//
//     tNicePlanetAPI api(*Database::FindDatabase("Data_Base"));
//     const TMonitoramento m = api.obterMonitoramento(car, unidade, "0", "", true, "1", observacao, idPropriedade);
//
// The service's address is the API's url as stored with the resource's path
// appended; requests go over HTTP(S) with the server's certificate checked
// (NovoClienteHttp). listarPecuarista and listarPropriedade look the
// producer and the property up in the service. The registration operations
// of the service (producers, properties, bonds, files, GTA, invoices) are
// not built: nothing calls them.

#include "platform/db/Variant.h"

#include <QString>

class Database;

struct TAutenticacao {
    QString status, smessage, token, jsonEnviado, jsonRetorno;
};

struct TPecuarista {
    QString idPecuarista, status;
};

struct TPropriedade {
    QString idPropriedade;
    TPecuarista pecuarista;
    QString idVinculo, status, jsonEnvio, jsonRetorno;
};

// Date fields are null when the service gave none (or none readable).
struct TMonitoramento {
    QString idSolicitacao;
    Variant data_solicitacao;
    QString observacoes, parecer, status_solicitacao, status_solicitacao_descricao;
    Variant data_conclusao;
    QString status_compra, status_servico, status_monitoramento, status_monitoramento_descricao, smessage, monitoramento,
        bioma, latitude, longitude, coordenadas_alteradas, tipo_monitoramento;
    Variant data_monitoramento;
    QString analista, anotacoes, status, latitudeDecimal, longitudeDecimal, id_smba, nao_teve_comercializacao;
    Variant data_cadastro_partida;
    QString user_alteracao_partida, blockChainHash, analise_cartografica_complemento, analise_cartografica_parecer, pdf;
};

namespace NicePlanet {
// A date and time of the service ("2024-03-05T10:20:30" or "2024-03-05 10:20:30",
// also a date alone); null for a blank or unreadable text.
Variant DataServico(const QString &Texto);
// "0" "Em Aberto", "1" "Em Análise", "2" "Respondida", "3" "Dados Insuficientes"; empty otherwise.
QString DescricaoSituacaoSolicitacao(const QString &Situacao);
// "0" "Em Aberto", "1" "Liberado", "2" "Alerta", "3" "Bloqueado"; empty otherwise.
QString DescricaoSituacaoMonitoramento(const QString &Situacao);
} // namespace NicePlanet

class tNicePlanetAPI
{
public:
    // Loads the API "SMGEO" of the console on the given session.
    explicit tNicePlanetAPI(Database &dataBase);

    TMonitoramento obterMonitoramento(const QString &car, const QString &unidade_origem, const QString &id_ordem_compra_gado,
                                      const QString &idSolicitacao, bool exibirMensagem, const QString &prioridade,
                                      const QString &observacao, const QString &id_propriedade_rural);
    // Logs in; the token of the reply (empty with the service's message on failure).
    TAutenticacao autenticacao(const QString &chave, const QString &prefixo);
    // The service's producer of a CPF or CNPJ: its id and status; a producer
    // the service does not know gives an empty id, a failure its text in status.
    TPecuarista listarPecuarista(const QString &cpf, const QString &id_ordem_compra_gado);
    // The service's property of a CAR and its producer (by the document of the
    // order's owner, else of the property's entity; else the property's bonds).
    // The token given is used, else one is asked for. Raises for a CAR the
    // service does not know.
    TPropriedade listarPropriedade(const QString &car, const QString &id_ordem_compra_gado, const QString &tokenMonitoramento);
    // The service's ids of the property, its bond and its producer as stored.
    TPropriedade listarPropriedadeOffline(const QString &id_ordem_compra_gado, const QString &id_propriedade_rural);
    TPecuarista listarPecuaristaOffline(const QString &id_ordem_compra_gado, const QString &id_propriedade_rural);

private:
    struct Resultado {
        QString jsonEnvio, jsonRetorno, mensagemRetorno, situacaoIntegracao;
    };
    void CarregaParametrosAPI(double idApi);
    bool BuscaRecurso(const QString &nome);
    QString RequisicaoJson(const QString &endereco, const QString &corpo, const QByteArray &metodo, const QString &token) const;
    void GravaLog(const QString &chave, const QString &identificador, const Resultado &r);
    QString Mascara(const QString &texto) const;

    Database &db_;
    QString host_, usuario_, senha_, dominio_;
    QString caminho_, endereco_;
    double idRecurso_ = 0;
    QStringList tokens_; // every token seen, masked in the log
};
