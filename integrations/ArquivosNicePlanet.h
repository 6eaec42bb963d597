#pragma once

// Files the NicePlanet livestock-compliance service returns (a document's
// certificate, a monitoring's PDF): their addresses come from the service
// and from stored rows, so they are followed only over http(s) to the host of
// the service's own API (the console's SMGEO row), written into the private
// folder under their base name, and opened only when PDF or a picture.

#include <QString>

class Database;

// The url of the SMGEO API; empty when it is not registered.
QString UrlApiNicePlanet(Database &Sessao);
// An address of http or https, without user-info, on the host of UrlApi.
bool EnderecoDoServico(const QString &Endereco, const QString &UrlApi);
// Downloads such an address (certificate checked) into the private folder
// under the base name of NomeArquivo (or of the address's path when empty)
// and returns the path. A refused address or a failed download raises with
// the reason.
QString BaixaArquivoNicePlanet(const QString &Endereco, const QString &UrlApi, const QString &NomeArquivo);
// Whether a file is opened as a document: PDF and pictures only.
bool DocumentoAbrivel(const QString &NomeArquivo);
// Opens a file of the private folder as a document when DocumentoAbrivel;
// otherwise raises naming the file.
void AbreDocumentoNicePlanet(const QString &Caminho);
