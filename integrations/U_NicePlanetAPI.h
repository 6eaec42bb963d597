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
// producer and the property up in the service.
//
// The registration operations (producers, properties, bonds, invoices, GTA
// and the files of producers and properties) send the caller's JSON text as
// it is (the file operations as a multipart form: one field per pair, the
// pair "file" naming the local file sent) and never raise: the record holds
// the service's id, or an empty id and the failure's text in status.
//
//     QString retorno;
//     const TPecuarista p = api.inserirPecuarista(QStringLiteral("7761"), json, retorno);

#include "platform/db/Variant.h"
#include "platform/net/HttpClient.h"

#include <QString>

class Database;

struct TAutenticacao {
    QString status, smessage, token, jsonEnviado, jsonRetorno;
};

struct TPecuarista {
    QString idPecuarista, status;
};

struct TArquivo {
    QString idArquivo, url, status;
};

struct TNFe {
    QString idNFe, status;
};

struct TGTA {
    QString idGTA, status;
};

struct TVinculo {
    QString idVinculo, status;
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

    // Registration: the id is the caller's key of the record (of the log
    // rows; an update keeps it as the record's id); jsonRetorno gets the
    // service's reply (or {"Erro": the failure} when none came).
    TPecuarista inserirPecuarista(const QString &idPecuarista, const QString &jsonEnvio, QString &jsonRetorno);
    TPropriedade inserirPropriedade(const QString &idPropriedade, const QString &jsonEnvio, QString &jsonRetorno);
    TVinculo inserirVinculo(const QString &idVinculo, const QString &jsonEnvio, QString &jsonRetorno);
    TNFe inserirNFe(const QString &idNFe, const QString &jsonEnvio, QString &jsonRetorno);
    TGTA inserirGTA(const QString &idGTA, const QString &jsonEnvio, QString &jsonRetorno);
    TArquivo inserirArquivoPecuarista(const QString &idArquivo, const QString &jsonEnvio, QString &jsonRetorno);
    TArquivo inserirArquivoPropriedade(const QString &idArquivo, const QString &jsonEnvio, QString &jsonRetorno);
    TPecuarista alterarPecuarista(const QString &idPecuarista, const QString &jsonEnvio, QString &jsonRetorno);
    TPropriedade alterarPropriedade(const QString &idPropriedade, const QString &jsonEnvio, QString &jsonRetorno);
    TVinculo alterarVinculo(const QString &idVinculo, const QString &jsonEnvio, QString &jsonRetorno);
    TNFe alterarNFe(const QString &idNFe, const QString &jsonEnvio, QString &jsonRetorno);
    TArquivo alterarArquivoPecuarista(const QString &idArquivo, const QString &jsonEnvio, QString &jsonRetorno);
    TArquivo alterarArquivoPropriedade(const QString &idArquivo, const QString &jsonEnvio, QString &jsonRetorno);

    // The multipart form of a file operation's JSON object: a field per pair
    // (values as their text), then the file of the pair "file" (compared
    // without case) under the media type its name suggests, left out when it
    // cannot be read. Raises "JSON de Envio está vazio." for no object.
    static HttpForm FormularioMultipart(const QString &json);

    // One operation of the registration family (resource, request, reading
    // of the reply, log texts; its table is in the .cpp) and what it gives
    // back, whatever its record.
    struct OperacaoCadastro;
    struct Cadastro {
        QString id, status, url, jsonEnvio, jsonRetorno;
    };

private:
    struct Resultado {
        QString jsonEnvio, jsonRetorno, mensagemRetorno, situacaoIntegracao;
    };
    void CarregaParametrosAPI(double idApi);
    bool BuscaRecurso(const QString &nome);
    QString RequisicaoJson(const QString &endereco, const QString &corpo, const QByteArray &metodo, const QString &token) const;
    QString RequisicaoMultipart(const QString &endereco, const QString &json, const QByteArray &metodo,
                                const QString &token) const;
    Cadastro Cadastra(const OperacaoCadastro &op, const QString &id, const QString &jsonEnvio, QString &jsonRetorno);
    void GravaLog(const QString &chave, const QString &identificador, const Resultado &r);
    QString Mascara(const QString &texto) const;

    Database &db_;
    QString host_, usuario_, senha_, dominio_;
    QString caminho_, endereco_;
    double idRecurso_ = 0;
    QStringList tokens_; // every token seen, masked in the log
};
